import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ConvergentMarker } from '../src/convergents.js';

// The rows a table would have for the rational x = P/Q, in exact arithmetic:
// the mediant walk from a/1 and (a+1)/1, a row for each fraction closer than
// every one before it, up to denominators of 2^31.
function walkRows(P, Q) {
  const a = P / Q;
  let [lp, lq, rp, rq] = [a, 1n, a + 1n, 1n];
  const distance = (p, q) => { const d = p * Q - P * q; return [d < 0n ? -d : d, q * Q]; };
  const closer = ([n1, d1], [n2, d2]) => n1 * d2 < n2 * d1;
  const rows = [];
  let best = null;
  const consider = (p, q) => {
    const here = distance(p, q);
    if (best !== null && !closer(here, best)) return;
    best = here;
    rows.push({ p, q, error: Number(p * Q - P * q) / Number(q * Q) });
  };
  consider(lp, lq);
  while (best[0] !== 0n) {
    const [mp, mq] = [lp + rp, lq + rq];
    if (mq >= 2n ** 31n) break;
    consider(mp, mq);
    if (mp * Q < P * mq) [lp, lq] = [mp, mq];
    else [rp, rq] = [mp, mq];
  }
  return rows;
}

// The convergents of P/Q by Euclid's algorithm, independent of the walk.
function convergentsOf(P, Q) {
  const found = new Set();
  let [h0, k0, h1, k1] = [1n, 0n, 0n, 1n];
  let [n, d] = [P, Q];
  while (d !== 0n) {
    const q = n / d;
    [h0, k0, h1, k1] = [q * h0 + h1, q * k0 + k1, h0, k0];
    found.add(`${h0}/${k0}`);
    [n, d] = [d, n - q * d];
  }
  return found;
}

const targets = [
  ['pi to 30 digits', 314159265358979323846264338327n, 10n ** 29n],
  ['e to 30 digits (x - a > 1/2)', 271828182845904523536028747135n, 10n ** 29n],
  ['square root of 2 to 25 digits', 14142135623730950488016887n, 10n ** 25n],
  ['pi^-9, below 1, a long run of 1/q', 335468035720886922n, 10n ** 22n],
  ['pi^3', 3100627668029982017547631506710n, 10n ** 29n],
  ['a rational the walk reaches exactly', 355n, 113n],
  ['an integer', 7n, 1n],
  ['a half', 5n, 2n],
];

test('the rows marked are exactly the convergents among them', () => {
  for (const [name, P, Q] of targets) {
    const rows = walkRows(P, Q);
    const convergents = convergentsOf(P, Q);
    const marker = new ConvergentMarker();
    const marked = rows.map((row) => marker.isConvergent(Number(row.q), row.error));
    const expected = rows.map((row) => convergents.has(`${row.p}/${row.q}`));
    assert.ok(rows.length > 0 && expected.some((e) => e), name);
    assert.deepEqual(marked, expected, name);
  }
});
