import assert from 'node:assert/strict';
import { test } from 'node:test';
import { LastTable, textBytes } from '../src/table-export.js';
import { TableReader } from '../src/table-rows.js';

// The program's records for the square root of 2: each begins with its CR LF.
const header = '  Numerator Denominator       Ratio                 Error';
const lines = [
  '          1           1       1.00000000000000000      -0.41421356237309514',
  '          3           2       1.50000000000000000   8.57864376269048545E-02',
  '          4           3       1.33333333333333326  -8.08802290397618060E-02',
  '          7           5       1.39999999999999991  -1.42135623730950443E-02',
];
const output = `\r\nWhat integer? \r\n\r\n${header}${lines.map((l) => `\r\n${l}`).join('')}\r\n\r\nChoose by number (0 for exit): `;

function tableOf(text, pieceLength) {
  const table = new LastTable();
  const reader = new TableReader({ onTable: (h) => table.start(h), onRow: (row, line, fields) => table.add(row, line, fields) });
  const bytes = textBytes(text);
  for (let i = 0; i < bytes.length; i += pieceLength) reader.feed(bytes.subarray(i, i + pieceLength));
  return table;
}

for (const piece of [1, 7, 4096]) {
  test(`the text is the program's bytes from the header to the last row's CR LF (pieces of ${piece})`, () => {
    const table = tableOf(output, piece);
    const start = output.indexOf(header);
    const end = output.indexOf(lines[3]) + lines[3].length + 2;
    assert.equal(table.text(), output.slice(start, end));
  });
}

test('the CSV has the fields as written and whether each row is a convergent', () => {
  assert.equal(tableOf(output, 13).csv(), [
    'numerator,denominator,ratio,error,convergent',
    '1,1,1.00000000000000000,-0.41421356237309514,yes',
    '3,2,1.50000000000000000,8.57864376269048545E-02,yes',
    '4,3,1.33333333333333326,-8.08802290397618060E-02,no',
    '7,5,1.39999999999999991,-1.42135623730950443E-02,yes',
    '',
  ].join('\r\n'));
});

test('the continued fraction from the last row; a later table replaces an earlier one', () => {
  assert.deepEqual(tableOf(output, 5).continuedFraction(), { terms: [1, 2], exact: false });
  const two = tableOf(`${output}2\r\n\r\n\r\n${header}\r\n          2           1       2.00000000000000000   0.00000000000000000E-01\r\n`, 9);
  assert.equal(two.text(), `${header}\r\n          2           1       2.00000000000000000   0.00000000000000000E-01\r\n`);
  assert.deepEqual(two.continuedFraction(), { terms: [2], exact: true });
});

test('no table yet: empty text, a CSV of its header alone, no continued fraction', () => {
  const table = new LastTable();
  assert.equal(table.text(), '');
  assert.equal(table.csv(), 'numerator,denominator,ratio,error,convergent\r\n');
  assert.equal(table.continuedFraction(), null);
});

test('bytes of text a byte a character', () => {
  assert.deepEqual([...textBytes('A\r\n\xff')], [65, 13, 10, 255]);
});
