// The rows of the tables in the program's standard output, as they arrive.
// Every record begins with its CR LF, so a line is whole when the next CR LF
// comes; the header starts a table, and the first line after it that is not a
// row (the table's closing blank line, or whatever a break left) ends it.

const header = /^\s*Numerator\s+Denominator\s+Ratio\s+Error\s*$/;
const row = /^\s*(-?\d+)\s+(-?\d+)\s+(\S+)\s+(\S+)\s*$/;

// One row's figures, or null when the line is not a row.
export function parseRow(line) {
  const match = row.exec(line);
  if (match === null) return null;
  const [, numerator, denominator, ratio, error] = match;
  const values = { numerator: Number(numerator), denominator: Number(denominator), ratio: Number(ratio), error: Number(error) };
  return Object.values(values).every(Number.isFinite) ? values : null;
}

// The program writes ASCII; any other byte still counts as one character.
const asText = new TextDecoder('latin1');

export class TableReader {
  // onTable(header) when a header arrives, onRow(row, line) for each row,
  // onEnd() when the table is over; header and line are the records' text
  // without their CR LF, one character a byte.
  constructor({ onTable = () => {}, onRow = () => {}, onEnd = () => {} }) {
    this.handlers = { onTable, onRow, onEnd };
    this.pending = '';
    this.inTable = false;
  }

  // Standard output's bytes, in order, in any pieces.
  feed(bytes) {
    const text = this.pending + asText.decode(bytes, { stream: true });
    const lines = text.split('\r\n');
    this.pending = lines.pop();
    for (const line of lines) this.line(line);
  }

  line(line) {
    if (header.test(line)) {
      this.inTable = true;
      this.handlers.onTable(line);
      return;
    }
    if (!this.inTable) return;
    const parsed = parseRow(line);
    if (parsed !== null) {
      this.handlers.onRow(parsed, line);
    } else {
      this.inTable = false;
      this.handlers.onEnd();
    }
  }
}
