// The number a table approximates, exactly enough to know its convergents.
//
// A table's error column is measured from the program's own value of the
// target, which is off from π^n, e^n or √n by about 10^-17 of it: that is
// nothing against the first rows' errors, but the last rows' are that small,
// and whether the last row is a convergent can turn on it. The targets are few
// in kind (π and e to an integer power, the square root of an integer), so the
// table's first row names which one it is (its fraction less its error), and
// the convergents are those of that number, from sixty digits of it.

const digits = 60n;
const scale = 10n ** digits;
// π and e to sixty-four decimals, scaled by 10^64 and cut to sixty.
const pi = 31415926535897932384626433832795028841971693993751058209749445923n / 10n ** 4n;
const e = 27182818284590452353602874713526624977572470936999595749669676277n / 10n ** 4n;

function power(base, exponent) {
  // base / scale to the power, as numerator / denominator.
  let numerator = 1n;
  let denominator = 1n;
  for (let i = 0; i < Math.abs(exponent); ++i) {
    numerator *= base;
    denominator *= scale;
  }
  return exponent >= 0 ? { numerator, denominator } : { numerator: denominator, denominator: numerator };
}

function squareRoot(n) {
  // floor(√n · 10^60) / 10^60, Newton's method on integers.
  const square = BigInt(n) * scale * scale;
  if (square === 0n) return { numerator: 0n, denominator: 1n };
  let root = square;
  let next = (root + 1n) / 2n;
  while (next < root) {
    root = next;
    next = (root + square / root) / 2n;
  }
  return root * root === square && root % scale === 0n ? { numerator: root / scale, denominator: 1n } : { numerator: root, denominator: scale };
}

const tolerance = 1e-12;
const close = (a, b) => Math.abs(a - b) <= tolerance * Math.max(1, Math.abs(b));

// The exact target ({ name, numerator, denominator } as BigInts) near the
// estimate, or null where it is none of the kinds.
export function targetNear(estimate) {
  if (!(estimate > 0) || !Number.isFinite(estimate)) return null;
  const n = Math.round(estimate * estimate);
  if (n >= 1 && n < 1e6 && close(Math.sqrt(n), estimate)) return { name: `√${n}`, ...squareRoot(n) };
  for (const [name, base, value] of [['π', pi, Math.PI], ['e', e, Math.E]]) {
    const exponent = Math.round(Math.log(estimate) / Math.log(value));
    if (Math.abs(exponent) <= 40 && close(value ** exponent, estimate)) return { name: `${name}^${exponent}`, ...power(base, exponent) };
  }
  return null;
}

// The convergents p/q of numerator/denominator (BigInts) whose denominator a
// row's number holds exactly (below 2^53, where sixty digits decide them all),
// as a map from each q to its p (two of them where q is 1: a and a + 1).
export function convergentsOf({ numerator, denominator }) {
  const found = new Map();
  const limit = BigInt(Number.MAX_SAFE_INTEGER);
  let [h0, k0, h1, k1] = [1n, 0n, 0n, 1n];
  let [n, d] = [numerator, denominator];
  while (d !== 0n) {
    const a = n / d;
    [h0, k0, h1, k1] = [a * h0 + h1, a * k0 + k1, h0, k0];
    if (k0 > limit || h0 > limit) break;
    found.set(Number(k0), [...(found.get(Number(k0)) ?? []), Number(h0)]);
    [n, d] = [d, n - a * d];
  }
  return found;
}
