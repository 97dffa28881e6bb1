#pragma once
// Shortcuts for operands of a known narrow shape: positive integers below 2^31,
// positive values whose exponents lie close together, results far from the
// ends of the exponent range. Each one forms the same exact value as the
// general operation and rounds it once, to nearest with ties to even; a
// correctly rounded result is unique, so it has the general operation's bits.
// What they leave out is only what the shape rules out: NaNs, infinities,
// zeros among the operands, lost bits before the rounding, underflow and
// overflow. Callers check the shape (the asserts state it) and take the
// general operation otherwise.

#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/extended.hpp"

namespace zentob::numeric {

// A difference: a sign beside a normalised magnitude, or a zero, which is
// what sets it apart from Unpacked (never zero).
struct SignedNormal {
    bool negative = false;
    bool zero = false;
    PositiveNormal magnitude;
};

namespace detail {

// The leading zero bits of a nonzero word. std::countl_zero must also count
// the 64 of zero, a test and a branch on processors whose instruction for it
// leaves zero undefined; the compiler's count of a known nonzero word needs
// neither.
constexpr int leadingZerosOfNonzero(std::uint64_t x) {
    assert(x != 0);
#if defined(__GNUC__) || defined(__clang__)
    static_assert(sizeof(unsigned long long) == sizeof(std::uint64_t));
    return __builtin_clzll(x);
#else
    return std::countl_zero(x);
#endif
}

// The value high:low * 2^(exponent - 127), high nonzero, plus something below
// low when sticky, rounded to 64 bits, to nearest with ties to even. Written
// in 64-bit words, with every shift below 64.
constexpr PositiveNormal roundTwoWords(std::uint64_t high, std::uint64_t low, std::int32_t exponent, bool sticky) {
    assert(high != 0);
    const int leading = leadingZerosOfNonzero(high);
    std::uint64_t significand = (high << leading) | ((low >> 1) >> (63 - leading));
    const std::uint64_t dropped = low << leading;
    exponent -= leading;
    const bool half = (dropped >> 63) != 0;
    const bool rest = (dropped << 1) != 0 || sticky;
    if (roundsUp((significand & 1) != 0, half, rest, false, Rounding::toNearestEven)) {
        ++significand;
        if (significand == 0) {  // carried out of the top
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return PositiveNormal{exponent, significand};
}

// The value magnitude * 2^(exponent - 63), magnitude nonzero: exact, only
// normalised.
constexpr PositiveNormal normalised(std::uint64_t magnitude, std::int32_t exponent) {
    assert(magnitude != 0);
    const int leading = leadingZerosOfNonzero(magnitude);
    return PositiveNormal{exponent - leading, magnitude << leading};
}

}  // namespace detail

// numerator / denominator rounded to 64 bits, for 1 <= numerator, denominator
// < 2^31: the bits of divideIntegers. Long division in two steps of 64-bit
// integer division: the numerator brought up to bit 63 gives at least 33
// quotient bits against a divisor below 2^31, and 33 more follow from the
// remainder; 66 bits or more and the last remainder are all a rounding to 64
// bits needs. The quotient lies in (2^-31, 2^31), far inside the range.
constexpr PositiveNormal quotientOfSmallIntegersGeneral(std::uint32_t numerator, std::uint32_t denominator) {
    assert(numerator >= 1 && numerator < (std::uint32_t{1} << 31));
    assert(denominator >= 1 && denominator < (std::uint32_t{1} << 31));
    const int shift = detail::leadingZerosOfNonzero(numerator);
    const std::uint64_t scaled = std::uint64_t{numerator} << shift;  // bit 63 set
    const std::uint64_t first = scaled / denominator;                // at least 2^32
    const std::uint64_t firstRemainder = scaled % denominator;       // below 2^31
    const std::uint64_t next = firstRemainder << 33;                 // below 2^64
    const std::uint64_t second = next / denominator;                 // below 2^33
    const std::uint64_t remainder = next % denominator;
    // numerator / denominator = (first * 2^33 + second + remainder / denominator) * 2^(-shift - 33),
    // and first * 2^33 + second = high:low with high nonzero.
    const std::uint64_t high = first >> 31;
    const std::uint64_t low = (first << 33) | second;
    return detail::roundTwoWords(high, low, 127 - shift - 33, remainder != 0);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The same quotient from the processor's one division of a 128-bit dividend
// by a 64-bit divisor, as divideIntegers forms it: both integers brought up to
// bit 63, the dividend shifted so that the quotient has exactly 64 bits, and
// the remainder against half the divisor for the rounding.
inline PositiveNormal quotientOfSmallIntegersFast(std::uint32_t numerator, std::uint32_t denominator) {
    assert(numerator >= 1 && numerator < (std::uint32_t{1} << 31));
    assert(denominator >= 1 && denominator < (std::uint32_t{1} << 31));
    const int numeratorShift = detail::leadingZerosOfNonzero(numerator);
    const int denominatorShift = detail::leadingZerosOfNonzero(denominator);
    const std::uint64_t x = std::uint64_t{numerator} << numeratorShift;
    const std::uint64_t y = std::uint64_t{denominator} << denominatorShift;
    // x * 2^shift / y lies in [2^63, 2^64); its high word x or x / 2 is below y.
    const int shift = x >= y ? 63 : 64;
    const std::uint64_t high = shift == 64 ? x : x >> 1;
    const std::uint64_t low = shift == 64 ? 0 : x << 63;
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(y) : "cc");
    // numerator / denominator = (quotient + remainder / y) * 2^(denominatorShift - numeratorShift - shift)
    const std::int32_t exponent = denominatorShift - numeratorShift - shift + 63;
    // Such a quotient n / d is never halfway between two 64-bit values: it is
    // either exact in 31 bits, or its binary expansion never ends (d / gcd(n, d)
    // then has an odd factor above 1). Nor does it round up to a power of
    // two 2^j it is not: n - 2^j d (or n 2^-j - d) is then a nonzero integer,
    // which puts n / d at least a relative 2^-32 from 2^j, far beyond the
    // last of 64 bits. So the remainder is never half of y, which is even (d
    // shifted by at least 33), and the rounding up never carries out of the top.
    quotient += remainder > (y >> 1) ? 1 : 0;
    assert(quotient != 0);
    return PositiveNormal{exponent, quotient};
}
#endif

// The quotient the fastest way this processor offers.
inline PositiveNormal quotientOfSmallIntegers(std::uint32_t numerator, std::uint32_t denominator) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return quotientOfSmallIntegersFast(numerator, denominator);
#else
    return quotientOfSmallIntegersGeneral(numerator, denominator);
#endif
}

// Whether a - b can take differenceOfClose: the exponents at most 63 apart.
constexpr bool closeEnoughToSubtract(const PositiveNormal& a, const PositiveNormal& b) {
    const std::int32_t distance = a.exponent - b.exponent;
    return distance <= 63 && distance >= -63;
}

// a - b rounded to 64 bits: the bits of subtract for two positive normal
// values whose exponents are at most 63 apart. On the scale of the last bit
// of the operand with the smaller exponent both are integers of at most 127
// bits, so the difference is exact before its one rounding. An exact
// cancellation is +0, as the general subtraction gives it when rounding to
// nearest.
constexpr SignedNormal differenceOfClose(const PositiveNormal& a, const PositiveNormal& b) {
    assert(closeEnoughToSubtract(a, b));
    // Each result is formed whole where it is known, so that it stays in registers.
    if (a.exponent == b.exponent) {
        // One scale: the difference of the significands, exact in 64 bits.
        if (a.significand == b.significand) return SignedNormal{false, true, PositiveNormal{}};
        const bool negative = a.significand < b.significand;
        const std::uint64_t magnitude = negative ? b.significand - a.significand : a.significand - b.significand;
        return SignedNormal{negative, false, detail::normalised(magnitude, a.exponent)};
    }
    // larger * 2^distance - smaller, which is positive: larger * 2^distance is
    // at least 2^64, and smaller below it. Each field is chosen on its own, so
    // that the operands stay in registers too.
    const bool negative = a.exponent < b.exponent;
    const std::uint64_t larger = negative ? b.significand : a.significand;
    const std::uint64_t smaller = negative ? a.significand : b.significand;
    const std::int32_t smallerExponent = negative ? a.exponent : b.exponent;
    const int distance = negative ? b.exponent - a.exponent : a.exponent - b.exponent;  // 1 to 63
    const std::uint64_t shiftedLow = larger << distance;
    const std::uint64_t low = shiftedLow - smaller;
    const std::uint64_t high = (larger >> (64 - distance)) - (shiftedLow < smaller ? 1 : 0);
    // high:low * 2^(smallerExponent - 63) = high:low * 2^((smallerExponent + 64) - 127)
    if (high == 0) return SignedNormal{negative, false, detail::normalised(low, smallerExponent)};
    return SignedNormal{negative, false, detail::roundTwoWords(high, low, smallerExponent + 64, false)};
}

// A positive value well inside the double's normal range, cut to 53 bits
// (toward zero), as the bits of that double: the integer bit of the 53 adds
// one to the exponent field.
constexpr std::uint64_t truncatedDoubleBits(const PositiveNormal& x) {
    assert(x.exponent > -1022 && x.exponent < 1023);
    return (static_cast<std::uint64_t>(x.exponent + doubleExponentBias - 1) << doubleFractionBits) +
           (x.significand >> doubleSignificandShift);
}

// Whether the 11 bits the truncation drops take the nearest double, ties to
// even, one step above the truncated one: the first dropped bit set, and
// either another dropped bit set or the last kept bit odd.
constexpr bool roundsUpToDouble(const PositiveNormal& x) {
    constexpr int dropped = doubleSignificandShift;
    const bool lastKept = ((x.significand >> dropped) & 1) != 0;
    const bool half = ((x.significand >> (dropped - 1)) & 1) != 0;
    const bool rest = (x.significand & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
    return detail::roundsUp(lastKept, half, rest, false, Rounding::toNearestEven);
}

// A value well inside the double's normal range, rounded to a double to
// nearest with ties to even: the bits of toDouble, which only needs its
// subnormal, overflow and special cases outside that range. A carry out of the
// 53 bits (the truncation's significand all ones) adds one to the exponent
// field and leaves the fraction zero, which is the next power of two.
constexpr double toDoubleInRange(bool negative, const PositiveNormal& x) {
    const std::uint64_t magnitude = truncatedDoubleBits(x) + (roundsUpToDouble(x) ? 1 : 0);
    return std::bit_cast<double>((negative ? doubleSignBit : 0) | magnitude);
}

// Whether x < bound, for a positive double bound and a positive x well inside
// the normal range, from x cut to a double: the truncation is monotone, keeps
// every double and never rises, so truncated(x) < bound exactly when x < bound;
// positive doubles order like their bits.
constexpr bool isBelowDouble(const PositiveNormal& x, double bound) {
    return truncatedDoubleBits(x) < std::bit_cast<std::uint64_t>(bound);
}

}  // namespace zentob::numeric
