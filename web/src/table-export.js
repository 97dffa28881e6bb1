// The last table as a person takes it away: its text as the program wrote it
// (from the header's first byte to the CR LF that ends the last row, a byte a
// character), and as CSV with the fields as written and whether each row is
// a convergent.

import { ConvergentMarker } from './convergents.js';
import { continuedFraction } from './continued-fraction.js';

export class LastTable {
  constructor() {
    this.start(null);
  }

  // A new table; header is its header record's text, or null for none.
  start(header) {
    this.header = header;
    this.lines = [];
    this.rows = [];
    this.marker = new ConvergentMarker();
  }

  // Adds a row (its figures, its text and its fields as written, all three as
  // the TableReader gives them); returns the row as kept, with whether it is a
  // convergent.
  add({ numerator, denominator, error }, line, fields) {
    const convergent = this.marker.isConvergent(denominator, error, numerator);
    this.lines.push(line);
    const kept = { numerator, denominator, error, fields, convergent };
    this.rows.push(kept);
    return kept;
  }

  get empty() {
    return this.header === null;
  }

  text() {
    if (this.empty) return '';
    return [this.header, ...this.lines].map((line) => `${line}\r\n`).join('');
  }

  csv() {
    const lines = ['numerator,denominator,ratio,error,convergent'];
    for (const { fields, convergent } of this.rows) lines.push([...fields, convergent ? 'yes' : 'no'].join(','));
    return lines.map((line) => `${line}\r\n`).join('');
  }

  // The target's continued fraction as far as the rows give it, or null.
  continuedFraction() {
    return continuedFraction(this.rows.length === 0 ? null : this.rows[this.rows.length - 1]);
  }
}

// The bytes of text whose characters are each one byte (latin1).
export function textBytes(text) {
  return Uint8Array.from(text, (c) => c.charCodeAt(0));
}
