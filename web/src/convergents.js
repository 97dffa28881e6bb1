// Which rows of a table are convergents of the target's continued fraction.
//
// Convergents are exactly the best approximations of the second kind: p/q is
// one when |q x - p| is smaller than for every fraction with a smaller
// denominator. A table's rows are every fraction of the mediant walk that came
// closer than all before it, and the walk passes through every convergent
// (on the path towards x, denominators only grow), so the smallest |q x - p|
// below a denominator is always that of an earlier row, except for the walk's
// other starting bound (a+1)/1 beside the first row a/1, which the walk never
// writes and which is the first convergent after a when x - a > 1/2. So a row
// is a convergent when q |error| is below that of every earlier row and of
// that bound; the first row, a/1, is always one.
//
// That rule reads the error column, whose last rows' errors are as small as
// the program's own error in the target: where the first row names a target
// of the program's kinds (targets.js), a row is a convergent when its fraction
// is one of that number's, and the rule is left to other tables.

import { convergentsOf, targetNear } from './targets.js';

export class ConvergentMarker {
  constructor() {
    this.smallest = Infinity;
  }

  // Called for each row in order, with its denominator, its error (fraction
  // minus target) and its numerator; true when the row is a convergent.
  isConvergent(denominator, error, numerator) {
    if (this.exact === undefined) {
      const target = numerator === undefined ? null : targetNear(numerator / denominator - error);
      this.exact = target === null ? null : convergentsOf(target);
    }
    if (this.exact !== null) return this.exact.get(denominator)?.includes(numerator) ?? false;
    const distance = Math.abs(denominator) * Math.abs(error);
    if (this.smallest === Infinity) {
      this.smallest = denominator === 1 ? Math.min(distance, 1 - distance) : distance;
      return true;
    }
    if (!(distance < this.smallest)) return false;
    this.smallest = distance;
    return true;
  }
}
