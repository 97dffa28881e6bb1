import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fontSizeFor, largestFontSize, smallestFontSize, tableColumns, terminalSizeFor } from '../src/terminal-fit.js';

const cell = 0.6; // a monospace cell's width per pixel of font size

test('a wide box keeps the largest font; a narrower one the largest font at which 80 columns fit', () => {
  assert.equal(fontSizeFor(1200, cell), largestFontSize);
  for (const width of [600, 560, 500, 480]) {
    const size = fontSizeFor(width, cell);
    assert.ok(tableColumns * cell * size <= width, `${width}: ${size} fits`);
    assert.ok(tableColumns * cell * (size + 0.5) > width || size === largestFontSize, `${width}: ${size} is the largest`);
  }
});

test('a phone keeps the smallest font that is still read, and 80 columns that scroll', () => {
  assert.equal(fontSizeFor(370, cell), smallestFontSize);
  assert.deepEqual(terminalSizeFor({ cols: 62, rows: 40 }), { cols: 80, rows: 40 });
  assert.deepEqual(terminalSizeFor({ cols: 120, rows: 0 }), { cols: 120, rows: 1 });
});

test('the font depends on the width alone, so the same box gives the same font', () => {
  assert.equal(fontSizeFor(533, cell), fontSizeFor(533, cell));
  assert.ok(fontSizeFor(534, cell) >= fontSizeFor(533, cell));
});
