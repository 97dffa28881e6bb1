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

function convergents(terms) {
  const result = [];
  let [p0, q0, p1, q1] = [1, 0, terms[0], 1];
  result.push([p1, q1]);
  for (const a of terms.slice(1)) {
    [p0, q0, p1, q1] = [p1, q1, a * p1 + p0, a * q1 + q0];
    result.push([p1, q1]);
  }
  return result;
}

for (const [name, x, terms] of targets) {
  test(`each convergent of ${name} gives the terms up to its own`, () => {
    convergents(terms).forEach(([p, q], n) => {
      const got = continuedFraction({ numerator: p, denominator: q, error: p / q - x });
      assert.deepEqual(got, { terms: terms.slice(0, n + 1), exact: false }, `${p}/${q}`);
    });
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
