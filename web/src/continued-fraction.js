// The target's continued fraction [a0; a1, a2, …] as far as a table gives it.
// Every row of a table is a fraction on the mediant walk's path to the target
// x, a convergent or an intermediate fraction: [a0; a1, …, a(m-1), k] with
// 1 <= k <= a(m). Its first m terms are x's; its last is x's only when the
// row is a convergent, which the rows' error column cannot always tell (its
// last digits are rounding). The terms common to both expansions of the row
// (Euclid's [b0; …, bj] and [b0; …, bj − 1, 1]) are b0 … b(j-1): those are
// x's first terms whatever the row is, and whichever side of x it is on. The
// last row lies deepest on the path, so it alone is expanded.

// The terms of p/q by Euclid's algorithm (its shorter expansion), q > 0.
export function euclidTerms(numerator, denominator) {
  const terms = [];
  let p = BigInt(numerator);
  let q = BigInt(denominator);
  for (;;) {
    let a = p / q;
    if (p % q !== 0n && p < 0n) a -= 1n; // floor for a negative p
    terms.push(Number(a));
    const rest = p - a * q;
    if (rest === 0n) return terms;
    p = q;
    q = rest;
  }
}

// { terms, exact } from the table's last row: exact when the row has no
// error (the target is that fraction, so the expansion ends); null when the
// row gives no term for certain.
export function continuedFraction(lastRow) {
  if (lastRow === null || lastRow === undefined || !(lastRow.denominator > 0)) return null;
  const terms = euclidTerms(lastRow.numerator, lastRow.denominator);
  if (lastRow.error === 0) return { terms, exact: true };
  terms.pop();
  return terms.length === 0 ? null : { terms, exact: false };
}

// "[3; 7, 15, 1, …]".
export function formatContinuedFraction({ terms, exact }) {
  const [first, ...rest] = terms;
  const tail = [...rest.map(String), ...(exact ? [] : ['…'])];
  return tail.length === 0 ? `[${first}]` : `[${first}; ${tail.join(', ')}]`;
}
