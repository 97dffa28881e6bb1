// The rows of the tables in the program's standard output, as they arrive.
// Every record begins with its CR LF, so a line is whole when the next CR LF
// comes; the header starts a table, and the first line after it that is not a
// row (the table's closing blank line, or whatever a break left) ends it.

const header = /^\s*Numerator\s+Denominator\s+Ratio\s+Error\s*$/;
const row = /^\s*(-?\d+)\s+(-?\d+)\s+(\S+)\s+(\S+)\s*$/;

// One row's figures, or null when the line is not a row; fields, when given,
// receives the row's four fields as written.
export function parseRow(line, fields = null) {
  const match = row.exec(line);
  if (match === null) return null;
  const values = { numerator: Number(match[1]), denominator: Number(match[2]), ratio: Number(match[3]), error: Number(match[4]) };
  if (!(Number.isFinite(values.numerator) && Number.isFinite(values.denominator) && Number.isFinite(values.ratio) && Number.isFinite(values.error))) return null;
  if (fields !== null) for (let i = 0; i < 4; ++i) fields[i] = match[i + 1];
  return values;
}

// The program writes ASCII; any other byte still counts as one character.
const asText = new TextDecoder('latin1');

export class TableReader {
  // onTable(header) when a header arrives, onRow(row, line, fields) for each
  // row, onEnd() when the table is over; header and line are the records'
  // text without their CR LF, one character a byte, fields the row's four
  // fields as written.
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
    const fields = new Array(4);
    const parsed = parseRow(line, fields);
    if (parsed !== null) {
      this.handlers.onRow(parsed, line, fields);
    } else {
      this.inTable = false;
      this.handlers.onEnd();
    }
  }
}
