#pragma once
// Correctly rounded (to nearest, ties to even, 64-bit significand) base-2
// logarithm and 2^x - 1. The x87 instructions and the C library's long double
// functions are not correctly rounded, so neither is used here.

#include "numeric/extended.hpp"

namespace zentob::numeric {

// log2(x) for every positive finite x; NaN for negative or NaN input,
// -infinity for zero, +infinity for +infinity.
Extended log2(Extended x);

// 2^x - 1 for 0 <= x <= 0.5, a zero returned as it is; NaN for any other
// argument (negative, above 0.5, infinite or NaN).
Extended exp2Minus1(Extended x);

}  // namespace zentob::numeric
