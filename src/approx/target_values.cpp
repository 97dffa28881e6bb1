#include "approx/target_values.hpp"

#include <cassert>

#include "numeric/transcendental.hpp"
#include "numeric/transcendental_evaluation.hpp"

namespace zentob::approx {

namespace {

using numeric::Extended;
using numeric::Rounding;

// Beyond this the power of two over- or underflows whatever the significand.
constexpr std::int32_t powerOfTwoBound = 1 << 20;

// An integral extended value as a power of two for scaling, clamped to the range
// where scaling still means something.
std::int32_t integralToScale(Extended integral) {
    if (numeric::isNaN(integral) || numeric::isZero(integral)) return 0;
    const bool negative = numeric::signBit(integral);
    if (numeric::isInfinite(integral)) return negative ? -powerOfTwoBound : powerOfTwoBound;
    const int exponent = numeric::exponentField(integral) - numeric::extendedExponentBias;
    assert(exponent >= 0);  // a nonzero integral value is at least 1
    if (exponent >= 20) return negative ? -powerOfTwoBound : powerOfTwoBound;
    const auto magnitude = static_cast<std::int32_t>(integral.significand >> (63 - exponent));
    return negative ? -magnitude : magnitude;
}

// 2^y: the integer part k toward minus infinity, then (2^(f/2))^2 for the
// fraction f, so that 2^x - 1 only ever sees arguments from 0 to 0.5.
Extended powerOfTwo(Extended y) {
    const Extended one = numeric::fromInt32(1);
    const Extended k = numeric::roundToIntegral(y, Rounding::towardMinusInfinity);
    const Extended f = numeric::subtract(y, k);
    const Extended t = numeric::exp2Minus1(numeric::scaleByPowerOfTwo(f, -1));
    const Extended u = numeric::add(t, one);
    const Extended v = numeric::multiply(u, u);
    return numeric::scaleByPowerOfTwo(v, integralToScale(k));
}

// base^exponent from log2 base.
Extended powerFromLog2(Extended log2OfBase, std::int32_t exponent) {
    const Extended one = numeric::fromInt32(1);
    if (exponent == 0) return one;
    const Extended magnitude = numeric::absolute(numeric::fromInt32(exponent));
    const Extended y = numeric::multiply(log2OfBase, magnitude);
    const Extended r = powerOfTwo(y);
    return exponent < 0 ? numeric::divide(one, r) : r;
}

// log2 pi by the very evaluation numeric::log2 runs, done once by the compiler
// rather than once per search.
constexpr Extended log2OfPi = numeric::log2OnLadder(pi);

}  // namespace

Extended exponential(Extended argument) {
    if (numeric::isZero(argument)) return numeric::fromInt32(1);
    // A negative argument needs no reciprocal: k is negative and f still lies in [0, 1).
    return powerOfTwo(numeric::multiply(argument, log2e));
}

Extended squareRoot(Extended argument) {
    if (numeric::isZero(argument)) return numeric::zero(false);
    if (numeric::signBit(argument)) return numeric::defaultNaN();
    return numeric::squareRoot(argument);
}

bool isOutsideDomain(std::int32_t menuChoice, std::int32_t operand) { return menuChoice == 3 && operand < 0; }

double computeTarget(std::int32_t menuChoice, std::int32_t operand) {
    assert(menuChoice >= 1 && menuChoice <= 3);
    const Extended n = numeric::fromInt32(operand);
    switch (menuChoice) {
    case 1:
        return numeric::toDouble(powerFromLog2(log2OfPi, operand));
    case 2:
        return numeric::toDouble(exponential(n));
    default:
        return numeric::toDouble(approx::squareRoot(n));
    }
}

}  // namespace zentob::approx
