// The rows the page marks as convergents in the program's own tables (the
// native build, build/release/zentob or ZENTOB_NATIVE): exactly the rows
// whose fraction is a convergent of π^n, e^n or √n, found here by Euclid's
// algorithm on the number to fifty digits, computed here from its series.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { LastTable } from '../src/table-export.js';
import { TableReader } from '../src/table-rows.js';
import { targetNear } from '../src/targets.js';

const root = fileURLToPath(new URL('../../', import.meta.url));
const nativePath = process.env.ZENTOB_NATIVE ?? `${root}build/release/zentob`;

// Fixed point with 70 decimals: π by Machin's formula, e by its series.
const one = 10n ** 70n;
function arctanInverse(x) {
  let sum = 0n;
  let term = one / x;
  for (let k = 1n; term !== 0n; k += 2n) {
    sum += ((k - 1n) / 2n) % 2n === 0n ? term / k : -term / k;
    term /= x * x;
  }
  return sum;
}
const pi = 16n * arctanInverse(5n) - 4n * arctanInverse(239n);
const e = (() => {
  let sum = 0n;
  for (let term = one, k = 1n; term !== 0n; term /= k, k += 1n) sum += term;
  return sum;
})();
function toPower(base, n) {
  let [p, q] = [1n, 1n];
  for (let i = 0; i < Math.abs(n); ++i) [p, q] = [p * base, q * one];
  return n >= 0 ? [p, q] : [q, p];
}
function rootOf(n) {
  const square = BigInt(n) * one * one;
  let r = BigInt(Math.ceil(Math.sqrt(n)) + 1) * one;
  for (let next = (r + square / r) / 2n; next < r; next = (r + square / r) / 2n) r = next;
  return r * r === square ? [r / one, 1n] : [r, one];
}

function convergentsOf([P, Q]) {
  const found = new Set();
  let [h0, k0, h1, k1] = [1n, 0n, 0n, 1n];
  for (let [n, d] = [P, Q]; d !== 0n && k0 < 10n ** 18n;) {
    const a = n / d;
    [h0, k0, h1, k1] = [a * h0 + h1, a * k0 + k1, h0, k0];
    found.add(`${h0}/${k0}`);
    [n, d] = [d, n - a * d];
  }
  return found;
}

function tableOf(choice, n) {
  const result = spawnSync(nativePath, [], { input: `${choice}\r\n${n}\r\n0\r\n`, env: { PATH: process.env.PATH } });
  const table = new LastTable();
  new TableReader({ onTable: (h) => table.start(h), onRow: (row, line, fields) => table.add(row, line, fields) }).feed(result.stdout);
  return table;
}

const cases = [
  ['π^3 (its last row is the mediant of its last two convergents)', 1, 3, () => toPower(pi, 3)],
  ['π^-9', 1, -9, () => toPower(pi, -9)],
  ['π^9', 1, 9, () => toPower(pi, 9)],
  ['e^-9', 2, -9, () => toPower(e, -9)],
  ['e^5', 2, 5, () => toPower(e, 5)],
  ['e^1', 2, 1, () => toPower(e, 1)],
  ['√2', 3, 2, () => rootOf(2)],
  ['√99', 3, 99, () => rootOf(99)],
  ['√49, an integer', 3, 49, () => rootOf(49)],
];

for (const [name, choice, n, exact] of cases) {
  test(`the rows marked in the table of ${name} are its convergents, and no other`, () => {
    const table = tableOf(choice, n);
    assert.ok(table.rows.length > 0, 'a table');
    const convergents = convergentsOf(exact());
    const marked = table.rows.filter((r) => r.convergent).map((r) => `${r.numerator}/${r.denominator}`);
    const expected = table.rows.filter((r) => convergents.has(`${r.numerator}/${r.denominator}`)).map((r) => `${r.numerator}/${r.denominator}`);
    assert.ok(expected.length > 0);
    assert.deepEqual(marked, expected);
  });
}

test('a number of none of the program\'s kinds names no target', () => {
  for (const x of [0.5, 7.3, 1e-30, -2, Number.NaN, 1 / 3]) assert.equal(targetNear(x), null, String(x));
});
