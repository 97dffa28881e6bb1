// The target's continued fraction [a0; a1, a2, …] as far as a table's
// convergents give it. Every convergent p/q of x has, among the two
// expansions of p/q ([…, a] and […, a − 1, 1]), the one whose terms are x's
// first terms; convergents of even index lie below x and those of odd index
// above it, so the sign of the row's error (fraction minus target) says
// which of the two it is. The last convergent of the table holds all the
// earlier ones, so it alone is expanded.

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

// { terms, exact }: exact when the last row has no error (the target is that
// fraction, so the expansion ends), or null when there is no convergent.
export function continuedFraction(lastConvergent) {
  if (lastConvergent === null || lastConvergent === undefined) return null;
  const { numerator, denominator, error } = lastConvergent;
  if (!(denominator > 0)) return null;
  const terms = euclidTerms(numerator, denominator);
  if (error === 0) return { terms, exact: true };
  // Index n = terms.length - 1 is even below the target, odd above it.
  const indexIsOdd = (terms.length - 1) % 2 === 1;
  const above = error > 0;
  if (indexIsOdd !== above) {
    // Euclid's last term is at least 2, but for a single term.
    const last = terms.pop();
    terms.push(last - 1, 1);
  }
  return { terms, exact: false };
}

// "[3; 7, 15, 1, …]".
export function formatContinuedFraction({ terms, exact }) {
  const [first, ...rest] = terms;
  const tail = [...rest.map(String), ...(exact ? [] : ['…'])];
  return tail.length === 0 ? `[${first}]` : `[${first}; ${tail.join(', ')}]`;
}
