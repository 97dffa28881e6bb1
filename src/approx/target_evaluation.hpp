#pragma once
// How each kind of target is evaluated in extended precision: pi^n by
// integerPower with the base pi, e^n by exponential, the root by squareRoot.
// constexpr, so that the compiler can tabulate the powers the dialogue delivers.

#include <cstdint>

#include "numeric/transcendental_evaluation.hpp"

namespace zentob::approx {

// The extended values nearest to pi (what doubling the arcsine of 1 gives) and to log2 e.
inline constexpr numeric::Extended pi{0x4000, 0xC90FDAA22168C235};
inline constexpr numeric::Extended log2e{0x3FFF, 0xB8AA3B295C17F0BC};

// The square root; a negative argument yields the default NaN.
constexpr numeric::Extended squareRoot(numeric::Extended argument) {
    if (numeric::isZero(argument)) return numeric::zero(false);
    if (numeric::signBit(argument)) return numeric::defaultNaN();
    return numeric::squareRoot(argument);
}

namespace detail {

// Beyond this the power of two over- or underflows whatever the significand.
inline constexpr std::int32_t powerOfTwoBound = 1 << 20;

// An integral extended value as a power of two for scaling, clamped to the range
// where scaling still means something.
constexpr std::int32_t integralToScale(numeric::Extended integral) {
    if (numeric::isNaN(integral)) return 0;
    const std::uint64_t magnitude = numeric::integralMagnitude(integral);
    const auto scale =
        magnitude < std::uint64_t{powerOfTwoBound} ? static_cast<std::int32_t>(magnitude) : powerOfTwoBound;
    return numeric::signBit(integral) ? -scale : scale;
}

// 2^y: the integer part k toward minus infinity, then (2^(f/2))^2 for the
// fraction f, so that 2^x - 1 only ever sees arguments from 0 to 0.5.
constexpr numeric::Extended powerOfTwo(numeric::Extended y) {
    const numeric::Extended one = numeric::fromInt32(1);
    const numeric::Extended k = numeric::roundToIntegral(y, numeric::Rounding::towardMinusInfinity);
    const numeric::Extended f = numeric::subtract(y, k);
    const numeric::Extended t = numeric::exp2Minus1OnLadder(numeric::scaleByPowerOfTwo(f, -1));
    const numeric::Extended u = numeric::add(t, one);
    const numeric::Extended v = numeric::multiply(u, u);
    return numeric::scaleByPowerOfTwo(v, integralToScale(k));
}

// base^exponent for a positive finite base: 1 for the exponent 0 (no
// logarithm formed), otherwise 2^(log2(base) |exponent|), and its reciprocal
// for a negative exponent.
constexpr numeric::Extended integerPower(numeric::Extended base, std::int32_t exponent) {
    const numeric::Extended one = numeric::fromInt32(1);
    if (exponent == 0) return one;
    const numeric::Extended log2OfBase = numeric::log2OnLadder(base);
    const numeric::Extended magnitude = numeric::absolute(numeric::fromInt32(exponent));
    const numeric::Extended y = numeric::multiply(log2OfBase, magnitude);
    const numeric::Extended r = powerOfTwo(y);
    return exponent < 0 ? numeric::divide(one, r) : r;
}

// e^argument for an integral argument.
constexpr numeric::Extended exponential(numeric::Extended argument) {
    if (numeric::isZero(argument)) return numeric::fromInt32(1);
    // A negative argument needs no reciprocal: k is negative and f still lies in [0, 1).
    return powerOfTwo(numeric::multiply(argument, log2e));
}

// The evaluators of the target table's rows, one operand each.
constexpr numeric::Extended piToThe(std::int32_t operand) { return integerPower(pi, operand); }
constexpr numeric::Extended eToThe(std::int32_t operand) { return exponential(numeric::fromInt32(operand)); }
constexpr numeric::Extended squareRootOf(std::int32_t operand) {
    return approx::squareRoot(numeric::fromInt32(operand));
}

}  // namespace detail

}  // namespace zentob::approx
