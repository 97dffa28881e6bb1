import assert from 'node:assert/strict';
import { test } from 'node:test';
import { continuedFraction, euclidTerms, formatContinuedFraction } from '../src/continued-fraction.js';

// Targets whose expansions are known, and their convergents built from the terms.
const targets = [
  ['pi', Math.PI, [3, 7, 15, 1, 292, 1, 1, 1, 2]],
  ['e', Math.E, [2, 1, 2, 1, 1, 4, 1, 1, 6]],
  ['1/e', 1 / Math.E, [0, 2, 1, 2, 1, 1, 4, 1, 1]],
  ['the square root of 2', Math.SQRT2, [1, 2, 2, 2, 2, 2, 2]],
  ['the golden ratio', (1 + Math.sqrt(5)) / 2, [1, 1, 1, 1, 1, 1, 1]],
];

// The fractions of the mediant walk towards x: every convergent and every
// intermediate fraction between them, [a0; …, a(m-1), k] for 1 <= k <= a(m).
function walk(terms) {
  const fractions = [];
  let [p0, q0, p1, q1] = [1, 0, terms[0], 1];
  fractions.push({ p: p1, q: q1, m: 0, k: terms[0] });
  terms.slice(1).forEach((a, i) => {
    for (let k = 1; k <= a; ++k) fractions.push({ p: k * p1 + p0, q: k * q1 + q0, m: i + 1, k });
    [p0, q0, p1, q1] = [p1, q1, a * p1 + p0, a * q1 + q0];
  });
  return fractions;
}

for (const [name, x, terms] of targets) {
  test(`each fraction on the walk to ${name} gives only its terms, and all but its own last, whatever the sign of its error`, () => {
    for (const { p, q, m, k } of walk(terms)) {
      for (const error of [p / q - x, x - p / q]) {
        const got = continuedFraction({ numerator: p, denominator: q, error });
        // Euclid's form of [a0; …, a(m-1), 1] is one term shorter.
        const certain = k === 1 && m > 0 ? m - 1 : m;
        if (certain === 0) assert.equal(got, null, `${p}/${q}`);
        else assert.deepEqual(got, { terms: terms.slice(0, certain), exact: false }, `${p}/${q} (error ${error})`);
      }
    }
  });
}

test('a target met exactly ends its expansion; none without a convergent', () => {
  assert.deepEqual(continuedFraction({ numerator: 2, denominator: 1, error: 0 }), { terms: [2], exact: true });
  assert.deepEqual(continuedFraction({ numerator: 7, denominator: 2, error: 0 }), { terms: [3, 2], exact: true });
  assert.equal(continuedFraction(null), null);
});

test('Euclid on negative and large fractions', () => {
  assert.deepEqual(euclidTerms(-3, 2), [-2, 2]);
  assert.deepEqual(euclidTerms(2147483647, 1), [2147483647]);
  assert.deepEqual(euclidTerms(1, 3), [0, 3]);
});

test('written as [a0; a1, …]', () => {
  assert.equal(formatContinuedFraction({ terms: [3, 7, 15], exact: false }), '[3; 7, 15, …]');
  assert.equal(formatContinuedFraction({ terms: [3], exact: false }), '[3; …]');
  assert.equal(formatContinuedFraction({ terms: [3, 2], exact: true }), '[3; 2]');
  assert.equal(formatContinuedFraction({ terms: [2], exact: true }), '[2]');
});
