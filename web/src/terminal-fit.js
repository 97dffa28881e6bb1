// The terminal's font and size from its box alone, so that nothing the
// terminal shows can change the box it is fitted to. A table's row needs 80
// columns: the font shrinks on a narrow box until they fit, down to the
// smallest size still read; below that the terminal keeps 80 columns and its
// box scrolls sideways.

export const tableColumns = 80;
export const largestFontSize = 14;
export const smallestFontSize = 9;

// The font size for a box of `width` CSS pixels, where a cell is
// `cellWidthPerPixel` wide for each pixel of font size (measured once).
export function fontSizeFor(width, cellWidthPerPixel) {
  const fits = Math.floor((2 * width) / (tableColumns * cellWidthPerPixel)) / 2;
  return Math.max(smallestFontSize, Math.min(largestFontSize, fits));
}

// Columns and rows from what the box holds at that font.
export function terminalSizeFor({ cols, rows }) {
  return { cols: Math.max(tableColumns, cols), rows: Math.max(1, rows) };
}
