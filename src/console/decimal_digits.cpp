// The 18 significant digits of a double a = |x| (finite, nonzero), step by step:
//   1. n = 18 - log10(a), cut to its integer part toward zero: found from
//      floor(log10 a) by exact comparisons with the powers of ten.
//   2. P = 10^|n| by binary powering, every product cut toward zero to 64 bits:
//      the table binaryPoweredTens.
//   3. y = a * P (n > 0), a / P (n < 0) or a (n = 0), cut toward zero to 64 bits.
//   4. B = y rounded to the nearest integer, ties to even.
//   5. If B >= 10^18, lower n by one and redo steps 2 to 4, once.
//   6. B has 18 digits; the decimal exponent is 18 - n.
// For the normal doubles below 10^18 (every field a table shows), steps 1 to
// 4 are one look-up in a table by exponent field (scalingChoices, worked out
// beforehand from the comparisons of step 1 and the factors of step 2), one
// comparison, one 64 x 64-bit multiplication and a rounding at a shift the
// table gives (decimalDigits18Fast). The comparisons and the general extended
// arithmetic (decimalDigits18General) do the rest, and are the reference for
// the table.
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

// Step 1 by the comparisons themselves: the reference for the table's scale powers.
constexpr int scalePower(BinaryMagnitude a) {
    const int order = decimalOrderOfMagnitude(a);
    const DecimalMagnitudeBound& bound = decimalMagnitudeBound(order);
    return scalePowerOfOrder(order, bound.exact && a == bound.truncated);
}

numeric::Extended extendedMagnitude(double value) {
    return numeric::fromDouble(std::bit_cast<double>(numeric::magnitudeBits(value)));
}

// Steps 3 and 4 in the general extended arithmetic.
std::uint64_t scaledByGeneralArithmetic(const numeric::Extended& a, int n) {
    using numeric::Rounding;
    numeric::Extended y = a;
    if (n > 0) {
        y = numeric::multiply(a, binaryPoweredTens[static_cast<std::size_t>(n)], Rounding::towardZero);
    } else if (n < 0) {
        y = numeric::divide(a, binaryPoweredTens[static_cast<std::size_t>(-n)], Rounding::towardZero);
    }
    return numeric::integralMagnitude(numeric::roundToIntegral(y, Rounding::toNearestEven));
}

}  // namespace

// Steps 1 to 6 with the comparisons and the general arithmetic. Out of line:
// decimalDigits18 reaches it only for the values the table leaves out.
[[gnu::noinline]] ScaledDecimal decimalDigits18General(double value) {
    const std::uint64_t magnitudeBits = numeric::magnitudeBits(value);
    if (magnitudeBits == 0 || magnitudeBits >= numeric::doubleInfinityBits) {
        return {};  // zero; non-finite values have no digits and get zero's
    }
    const numeric::Extended a = extendedMagnitude(value);
    int n = scalePower(numeric::unpackMagnitude(value));
    std::uint64_t digits = scaledByGeneralArithmetic(a, n);
    if (digits >= eighteenDigitLimit) {  // step 5
        --n;
        digits = scaledByGeneralArithmetic(a, n);
        // A value a hair below a power of ten, divided by a factor that fell
        // short of its power, can reach 10^18 even so; one more step down would
        // give 10^17, so the 18 leading digits of 10^18 with the exponent
        // raised are the same figures.
        if (digits >= eighteenDigitLimit) {
            --n;
            digits /= 10;
        }
    }
    return {digits, significantDigits - n};
}

namespace {

// Steps 1 to 4 for the doubles of one exponent field, worked out beforehand.
//
// Step 1: with e the binary exponent and k = floor(e log10 2), the order of
// magnitude is k or k + 1, and it is k + 1 exactly when the significand
// reaches the threshold: 10^(k + 1) is above 2^e, so a bound with a higher
// exponent than e is out of reach of every such double, and one with exponent
// e is reached by the significands above its cut, or at it when the cut is
// exact. The table leaves out the exact powers of ten below 10^18, which take
// the power 18 - order: that power scales them exactly to 10^18, which step 5
// takes one lower, to the 10^17 and the exponent that 17 - order gives at once.
//
// Steps 3 and 4 for n > 0, a = A 2^(e - 63) and 10^n = F 2^(f - 63) with A
// and F of 64 bits: the product P = A F is exact in 128 bits and lies in
// [2^126, 2^128). The general multiplication cuts it toward zero to its first
// 64 bits, P >> 64 when bit 127 is set and P >> 63 when not, with the
// exponent raised by one in the first case; in both, the binary point of the
// result lies 126 - (e + f) bits up in P, so the integer part is the high
// word shifted by s = 62 - (e + f), whatever the carry. Of the bits below the
// point only those the cut kept count: the half bit is bit s - 1 of the high
// word, and the rest are the high word's bits below it and, when bit 127 is
// clear, bit 63 of the low word; with s at least 2 that bit can be folded
// into bit 0 of the high word, which is then rounded at s bits, ties to even,
// as the general rounding to an integral value does.
struct ScalingStep {
    std::uint64_t factor = 0;     // F
    std::uint32_t halfLess = 0;   // 2^(s - 1) - 1
    std::uint8_t shift = 0;       // s; zero, with F, where the general arithmetic scales
    std::int16_t exponent = 0;    // the decimal exponent 18 - n
};

constexpr ScalingStep scalingStep(int exponent, int n) {
    ScalingStep step;
    step.exponent = static_cast<std::int16_t>(significantDigits - n);
    if (n <= 0) return step;  // a division, or none: only values from 10^18 up
    const numeric::Extended& factor = binaryPoweredTens[static_cast<std::size_t>(n)];
    const int shift = 62 - (exponent + numeric::exponentField(factor) - numeric::extendedExponentBias);
    if (shift < 2 || shift > 63) return step;
    // The high word is below F, since A is below 2^64: with the low word's bit
    // folded in, the rounding's sums stay below F + 2^(s - 1), within 64 bits
    // when that is.
    if (factor.significand > UINT64_MAX - (std::uint64_t{1} << (shift - 1))) return step;
    step.factor = factor.significand;
    step.halfLess = (std::uint32_t{1} << (shift - 1)) - 1;
    step.shift = static_cast<std::uint8_t>(shift);
    return step;
}

inline constexpr unsigned exponentFieldCount = numeric::doubleMaxExponentField + 1;

// By exponent field: the threshold, and the steps for order k then k + 1,
// found from twice the field, which the double's bits give in one shift.
struct ScalingChoices {
    std::array<std::uint64_t, exponentFieldCount> thresholds{};
    std::array<ScalingStep, 2 * exponentFieldCount> steps{};
};

constexpr auto buildScalingChoices() {
    ScalingChoices choices;
    // Field 0 (zero and the subnormals) and the last (the non-finite values)
    // keep steps of factor and shift zero: the general path takes them.
    for (unsigned field = 1; field + 1 < exponentFieldCount; ++field) {
        const int e = static_cast<int>(field) - numeric::doubleExponentBias;
        const int order = lowerOrderOfExponent(e);
        const int power = scalePowerOfOrder(order, false);
        int powerAbove = power;  // unless some significand reaches 10^(k + 1)
        const DecimalMagnitudeBound& next = decimalMagnitudeBound(order + 1);
        if (next.truncated.exponent == e && (next.exact || next.truncated.significand != UINT64_MAX)) {
            choices.thresholds[field] = next.truncated.significand + (next.exact ? 0 : 1);
            powerAbove = scalePowerOfOrder(order + 1, false);
        }
        choices.steps[2 * field] = scalingStep(e, power);
        choices.steps[2 * field + 1] = scalingStep(e, powerAbove);
    }
    return choices;
}

inline constexpr auto scalingChoices = buildScalingChoices();

}  // namespace

bool decimalDigits18Fast(double value, ScaledDecimal& decimal) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const std::size_t twiceField =
        static_cast<std::size_t>(bits >> (numeric::doubleFractionBits - 1)) & (2 * exponentFieldCount - 2);
    const std::uint64_t significand = (bits << numeric::doubleSignificandShift) | numeric::integerBit;
    const std::size_t choice = twiceField + (significand >= scalingChoices.thresholds[twiceField / 2] ? 1 : 0);
    const ScalingStep& step = scalingChoices.steps[choice];
    const numeric::UInt128 product = numeric::UInt128{significand} * step.factor;
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    const std::uint64_t kept = high | ((low & ~high) >> 63);  // bit 63 of the low word when the cut keeps it
    const std::uint64_t digits = (kept + step.halfLess + ((kept >> step.shift) & 1)) >> step.shift;
    // Zero where the general arithmetic scales (a step of factor and shift
    // zero), 10^18 or more where step 5 is due: both wrap to 10^18 - 1 or more.
    if (digits - 1 >= eighteenDigitLimit - 1) return false;
    decimal = {digits, step.exponent};
    return true;
}

ScaledDecimal decimalDigits18(double value) {
    ScaledDecimal decimal;
    if (decimalDigits18Fast(value, decimal)) return decimal;
    return decimalDigits18General(value);
}

}  // namespace zentob::console
