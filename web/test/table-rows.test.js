import assert from 'node:assert/strict';
import { test } from 'node:test';
import { TableReader, parseRow } from '../src/table-rows.js';

const encoder = new TextEncoder();
const menu = '\r\nRational fraction approximations: Choices:\r\n   1. Pi to some integer power < 10\r\nChoose by number (0 for exit): What integer? ';
const header = '\r\n\r\n  Numerator Denominator       Ratio                 Error';
const rows = [
  '\r\n          1           1       1.00000000000000000      -0.41421356237309514',
  '\r\n          3           2       1.50000000000000000   8.57864376269048545E-02',
  '\r\n          1           1       1.00000000000000000   0.00000000000000000E-01',
];

function read(text, pieceLength) {
  const events = [];
  const reader = new TableReader({
    onTable: () => events.push('table'),
    onRow: (row) => events.push(row),
    onEnd: () => events.push('end'),
  });
  const bytes = encoder.encode(text);
  for (let i = 0; i < bytes.length; i += pieceLength) reader.feed(bytes.subarray(i, i + pieceLength));
  return events;
}

test('rows between the header and the next text, in pieces of any length', () => {
  const output = `${menu}${header}${rows[0]}${rows[1]}\r\n${menu}${header}${rows[2]}\r\n${menu}${header}\r\n${menu}`;
  const expected = [
    'table', { numerator: 1, denominator: 1, ratio: 1, error: Number('-0.41421356237309514') },
    { numerator: 3, denominator: 2, ratio: 1.5, error: 8.57864376269048545e-2 }, 'end',
    'table', { numerator: 1, denominator: 1, ratio: 1, error: 0 }, 'end',
    'table', 'end',
  ];
  for (const piece of [1, 2, 7, 75, 100000]) assert.deepEqual(read(output, piece), expected, `pieces of ${piece}`);
});

test('a row is complete only when the next record begins', () => {
  assert.deepEqual(read(`${header}${rows[0]}`, 10), ['table']);
});

test('lines that are not rows', () => {
  for (const line of ['', 'Choose by number (0 for exit): ', '  1  2  3', '  1  x  1.0  2.0', '  1  2  1.0  NaN']) {
    assert.equal(parseRow(line), null, line);
  }
});
