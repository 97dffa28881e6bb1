// The 18 significant digits of a double a = |x| (finite, nonzero), step by step:
//   1. n = 18 - log10(a), cut to its integer part toward zero: found from
//      floor(log10 a) by exact comparisons with the powers of ten.
//   2. P = 10^|n| by binary powering, every product cut toward zero to 64 bits:
//      the table binaryPoweredTens.
//   3. y = a * P (n > 0), a / P (n < 0) or a (n = 0), cut toward zero to 64 bits.
//   4. B = y rounded to the nearest integer, ties to even.
//   5. If B >= 10^18, lower n by one and redo steps 2 to 4, once.
//   6. B has 18 digits; the decimal exponent is 18 - n.
// Step 1 takes one look-up in a table by binary exponent (scalePowerByTable),
// worked out beforehand from the same comparisons (scalePower). Steps 3 and 4
// for n > 0, the case of every value below 10^18, are one 64 x 64-bit
// multiplication in fixed point (scaledByFixedPoint); the general extended
// arithmetic does them otherwise. The comparisons and the general arithmetic
// are the reference for both shortcuts.
#include "console/decimal_digits.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "console/powers_of_ten.hpp"
#include "numeric/extended.hpp"
#include "numeric/narrow_operand_paths.hpp"

namespace zentob::console {
namespace {

using numeric::doubleInfinityBits;
using numeric::doubleSignBit;

// |value| as a normalised 64-bit binary magnitude; value finite and nonzero.
BinaryMagnitude magnitudeOf(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value) & ~doubleSignBit;
    if ((bits >> 52) == 0) {  // subnormal: 0.fraction * 2^-1022
        const int shift = std::countl_zero(bits);
        return {-1022 - (shift - 11), bits << shift};
    }
    return numeric::unpackPositiveNormal(std::bit_cast<double>(bits));
}

// floor(log10 a), found by exact comparison with the powers of ten. With a in
// [2^e, 2^(e + 1)), log10 a lies in [e log10 2, (e + 1) log10 2), an interval
// shorter than one, so floor(log10 a) is k = floor(e log10 2) or k + 1, and
// whether a reaches 10^(k + 1) tells which. (e * 78913) >> 18 is
// floor(e log10 2) for every exponent a double has, and more.
constexpr int lowerOrderOfExponent(int exponent) {
    assert(exponent >= -1100 && exponent <= 1100);
    return (exponent * 78913) >> 18;
}

constexpr int decimalOrderOfMagnitude(BinaryMagnitude a) {
    const int order = lowerOrderOfExponent(a.exponent);
    return reachesPowerOfTen(a, order + 1) ? order + 1 : order;
}

// Step 1. With k = floor(log10 a), log10 a lies in (k, k + 1) unless a is 10^k
// itself; then 18 - log10 a lies in (17 - k, 18 - k), whose integer part toward
// zero is 17 - k while that interval is above zero and 18 - k once it is at or
// below zero.
constexpr int scalePowerOfOrder(int order, bool exactPower) {
    if (exactPower || order >= significantDigits) {
        return significantDigits - order;
    }
    return significantDigits - 1 - order;
}

// Step 1 by the comparisons themselves: the reference for scalePowerByTable.
constexpr int scalePower(BinaryMagnitude a) {
    const int order = decimalOrderOfMagnitude(a);
    const DecimalMagnitudeBound& bound = decimalMagnitudeBound(order);
    return scalePowerOfOrder(order, bound.exact && a == bound.truncated);
}

// Step 1 for the doubles of one binary exponent e, worked out beforehand. The
// order is k or k + 1, and it is k + 1 exactly when the significand reaches
// the threshold: 10^(k + 1) is above 2^e, so a bound with a higher exponent
// than e is out of reach of every such double, and one with exponent e is
// reached by the significands above its cut, or at it when the cut is exact.
//
// The table leaves out the exact powers of ten below 10^18, which take the
// power 18 - order: that power scales them exactly to 10^18, which step 5
// takes one lower, to the 10^17 and the exponent that 17 - order gives at once.
struct ScalePowerChoice {
    std::uint64_t threshold = 0;
    std::int32_t power = 0;       // for order k
    std::int32_t powerAbove = 0;  // for order k + 1
};

inline constexpr int smallestMagnitudeExponent = -1074;  // of the smallest subnormal
inline constexpr int largestMagnitudeExponent = 1023;

constexpr auto buildScalePowerChoices() {
    std::array<ScalePowerChoice, largestMagnitudeExponent - smallestMagnitudeExponent + 1> choices{};
    for (int e = smallestMagnitudeExponent; e <= largestMagnitudeExponent; ++e) {
        ScalePowerChoice& choice = choices[static_cast<std::size_t>(e - smallestMagnitudeExponent)];
        const int order = lowerOrderOfExponent(e);
        choice.power = scalePowerOfOrder(order, false);
        choice.powerAbove = choice.power;  // unless some significand reaches 10^(k + 1)
        const DecimalMagnitudeBound& next = decimalMagnitudeBound(order + 1);
        if (next.truncated.exponent == e && (next.exact || next.truncated.significand != UINT64_MAX)) {
            choice.threshold = next.truncated.significand + (next.exact ? 0 : 1);
            choice.powerAbove = scalePowerOfOrder(order + 1, false);
        }
    }
    return choices;
}

inline constexpr auto scalePowerChoices = buildScalePowerChoices();

// Step 1 by one look-up and one comparison.
[[gnu::always_inline]] inline int scalePowerByTable(BinaryMagnitude a) {
    assert(a.exponent >= smallestMagnitudeExponent && a.exponent <= largestMagnitudeExponent);
    const ScalePowerChoice& choice = scalePowerChoices[static_cast<std::size_t>(a.exponent - smallestMagnitudeExponent)];
    return a.significand >= choice.threshold ? choice.powerAbove : choice.power;
}

numeric::Extended extendedMagnitude(double value) {
    return numeric::fromDouble(std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & ~doubleSignBit));
}

// Steps 3 and 4 in the general extended arithmetic.
[[gnu::noinline]] std::uint64_t scaledByGeneralArithmetic(const numeric::Extended& a, int n) {
    using numeric::Rounding;
    numeric::Extended y = a;
    if (n > 0) {
        y = numeric::multiply(a, binaryPoweredTens[static_cast<std::size_t>(n)], Rounding::towardZero);
    } else if (n < 0) {
        y = numeric::divide(a, binaryPoweredTens[static_cast<std::size_t>(-n)], Rounding::towardZero);
    }
    const numeric::Extended integral = numeric::roundToIntegral(y, Rounding::toNearestEven);
    // Below 2^64 and integral, so the significand shifted down is the integer.
    const int exponent = numeric::exponentField(integral) - numeric::extendedExponentBias;
    if (integral.significand == 0 || exponent < 0) {
        return 0;
    }
    if (exponent > 63) {
        return UINT64_MAX;
    }
    return integral.significand >> (63 - exponent);
}

// Steps 3 and 4 for n > 0. The product of the two 64-bit significands is exact
// in 128 bits; its first 64 bits are the product cut toward zero, as the
// general multiplication cuts it (the result, near 10^18, is far from both
// ends of the range). The rounding to an integer is the general one's: the
// bits below the binary point decide, ties to even.
[[gnu::always_inline]] inline std::uint64_t scaledByFixedPoint(const BinaryMagnitude& a, int n, double value) {
    using numeric::UInt128;
    const numeric::Extended& factor = binaryPoweredTens[static_cast<std::size_t>(n)];
    const UInt128 product = UInt128{a.significand} * factor.significand;  // in [2^126, 2^128)
    const bool carried = (product >> 127) != 0;
    const auto cut = static_cast<std::uint64_t>(carried ? product >> 64 : product >> 63);
    // cut * 2^(exponent - 63)
    const int factorExponent = numeric::exponentField(factor) - numeric::extendedExponentBias;
    const int exponent = a.exponent + factorExponent + (carried ? 1 : 0);
    if (exponent < 1 || exponent > 63) return scaledByGeneralArithmetic(extendedMagnitude(value), n);  // never near 10^18
    const int fractionBits = 63 - exponent;
    if (fractionBits == 0) return cut;
    std::uint64_t integer = cut >> fractionBits;
    const bool half = ((cut >> (fractionBits - 1)) & 1) != 0;
    const bool rest = (cut & ((std::uint64_t{1} << (fractionBits - 1)) - 1)) != 0;
    if (half && (rest || (integer & 1) != 0)) ++integer;
    return integer;
}

// Step 5, for the few values whose first scaling reaches 10^18.
template <typename Scale>
[[gnu::noinline]] ScaledDecimal scaledOneLower(const BinaryMagnitude& a, int n, Scale scale) {
    --n;
    std::uint64_t digits = scale(a, n);
    // A value a hair below a power of ten, divided by a factor that fell short
    // of its power, can reach 10^18 even so; one more step down would give
    // 10^17, so the 18 leading digits of 10^18 with the exponent raised are
    // the same figures.
    if (digits >= eighteenDigitLimit) {
        --n;
        digits /= 10;
    }
    return {digits, significantDigits - n};
}

// Steps 1 to 6, with step 1 done by power(a) and steps 3 and 4 by scale(a, n).
template <typename Power, typename Scale>
ScaledDecimal scaledDecimalBy(double value, Power power, Scale scale) {
    const std::uint64_t magnitudeBits = std::bit_cast<std::uint64_t>(value) & ~doubleSignBit;
    if (magnitudeBits == 0 || magnitudeBits >= doubleInfinityBits) {
        return {};  // zero; non-finite values have no digits and get zero's
    }
    const BinaryMagnitude a = magnitudeOf(value);
    const int n = power(a);
    const std::uint64_t digits = scale(a, n);
    if (digits >= eighteenDigitLimit) return scaledOneLower(a, n, scale);
    return {digits, significantDigits - n};
}

}  // namespace

ScaledDecimal scaledDecimal(double value) {
    return scaledDecimalBy(value, scalePowerByTable, [value](const BinaryMagnitude& a, int n) {
        if (n > 0) return scaledByFixedPoint(a, n, value);
        return scaledByGeneralArithmetic(extendedMagnitude(value), n);
    });
}

ScaledDecimal scaledDecimalByGeneralArithmetic(double value) {
    return scaledDecimalBy(value, scalePower, [value](const BinaryMagnitude&, int n) {
        return scaledByGeneralArithmetic(extendedMagnitude(value), n);
    });
}

DigitString decimalDigits18(double value) {
    const ScaledDecimal decimal = scaledDecimal(value);
    DigitString result;
    writeEighteenDigits(decimal.digits, result.digits.data());
    result.exponent = decimal.exponent;
    return result;
}

}  // namespace zentob::console
