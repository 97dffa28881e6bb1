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

// A positive finite value significand * 2^(exponent - 63), bit 63 of the
// significand set: the unpacked form of a normal extended real.
struct PositiveNormal {
    std::int32_t exponent = 0;
    std::uint64_t significand = 0;

    friend constexpr auto operator<=>(const PositiveNormal&, const PositiveNormal&) = default;
};

// A signed normal value, or zero.
struct SignedNormal {
    bool negative = false;
    bool zero = false;
    PositiveNormal magnitude;
};

namespace narrow_detail {

using U128 = unsigned __int128;

// The value wide * 2^(exponent - 127) (wide nonzero, plus something below it
// when sticky) rounded to 64 bits, to nearest with ties to even. Something
// below a value of 64 bits or fewer would have to be known in full, so sticky
// comes only with more than 64 bits.
constexpr PositiveNormal roundToNearest(U128 wide, std::int32_t exponent, bool sticky) {
    const auto high = static_cast<std::uint64_t>(wide >> 64);
    const auto low = static_cast<std::uint64_t>(wide);
    if (high == 0) {  // exact in 64 bits
        assert(!sticky);
        const int leading = std::countl_zero(low);
        return PositiveNormal{exponent - 64 - leading, low << leading};
    }
    // Shifts kept below 64 on both sides, so that they stay single 64-bit shifts.
    const int leading = std::countl_zero(high);
    std::uint64_t significand = (high << leading) | ((low >> 1) >> (63 - leading));
    const std::uint64_t dropped = low << leading;
    exponent -= leading;
    const bool half = (dropped >> 63) != 0;
    const bool rest = (dropped << 1) != 0 || sticky;
    if (half && (rest || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {  // carried out of the top
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return PositiveNormal{exponent, significand};
}

}  // namespace narrow_detail

// A positive normal double, exactly (fromDouble without its special cases).
constexpr PositiveNormal unpackPositiveNormal(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto field = static_cast<std::int32_t>(bits >> 52);
    assert(field >= 1 && field <= 0x7FE);  // positive, normal, finite
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return PositiveNormal{field - 1023, (fraction | (std::uint64_t{1} << 52)) << 11};
}

// numerator / denominator rounded to 64 bits, for 1 <= numerator, denominator
// < 2^31: the bits of divideIntegers. Long division in two steps of 64-bit
// integer division: the numerator brought up to bit 63 gives at least 33
// quotient bits against a divisor below 2^31, and 33 more follow from the
// remainder; 66 bits or more and the last remainder are all a rounding to 64
// bits needs. The quotient lies in (2^-31, 2^31), far inside the range.
constexpr PositiveNormal quotientOfSmallIntegers(std::uint32_t numerator, std::uint32_t denominator) {
    using narrow_detail::U128;
    assert(numerator >= 1 && numerator < (std::uint32_t{1} << 31));
    assert(denominator >= 1 && denominator < (std::uint32_t{1} << 31));
    const int shift = std::countl_zero(std::uint64_t{numerator});
    const std::uint64_t scaled = std::uint64_t{numerator} << shift;  // bit 63 set
    const std::uint64_t first = scaled / denominator;                // at least 2^32
    const std::uint64_t firstRemainder = scaled % denominator;       // below 2^31
    const std::uint64_t next = firstRemainder << 33;                 // below 2^64
    const std::uint64_t second = next / denominator;                 // below 2^33
    const std::uint64_t remainder = next % denominator;
    // numerator / denominator = (first * 2^33 + second + remainder / denominator) * 2^(-shift - 33)
    const U128 wide = (U128{first} << 33) | second;
    return narrow_detail::roundToNearest(wide, 127 - shift - 33, remainder != 0);
}

// Whether a - b can take differenceOfClose: the exponents at most 63 apart.
constexpr bool closeEnoughToSubtract(const PositiveNormal& a, const PositiveNormal& b) {
    const std::int32_t distance = a.exponent - b.exponent;
    return distance <= 63 && distance >= -63;
}

// a - b rounded to 64 bits: the bits of subtract for two positive normal
// values whose exponents are at most 63 apart. Both significands fit one
// 128-bit integer on the scale of the larger exponent without losing a bit,
// so the difference is exact before its one rounding. An exact cancellation
// is +0, as the general subtraction gives it when rounding to nearest.
constexpr SignedNormal differenceOfClose(const PositiveNormal& a, const PositiveNormal& b) {
    using narrow_detail::U128;
    assert(closeEnoughToSubtract(a, b));
    SignedNormal result;
    if (a.exponent == b.exponent) {
        // On one scale the difference of the significands is exact in 64 bits
        // and needs no rounding, only normalising.
        if (a.significand == b.significand) {
            result.zero = true;
            return result;
        }
        result.negative = a.significand < b.significand;
        const std::uint64_t magnitude = result.negative ? b.significand - a.significand : a.significand - b.significand;
        const int leading = std::countl_zero(magnitude);
        result.magnitude = PositiveNormal{a.exponent - leading, magnitude << leading};
        return result;
    }
    const std::int32_t top = a.exponent > b.exponent ? a.exponent : b.exponent;
    // x * 2^(e - 63) = (x << (63 - (top - e))) * 2^(top - 126)
    const U128 wideA = U128{a.significand} << (63 - (top - a.exponent));
    const U128 wideB = U128{b.significand} << (63 - (top - b.exponent));
    if (wideA == wideB) {
        result.zero = true;
        return result;
    }
    result.negative = wideA < wideB;
    const U128 magnitude = result.negative ? wideB - wideA : wideA - wideB;
    // magnitude * 2^(top - 126) = magnitude * 2^((top + 1) - 127)
    result.magnitude = narrow_detail::roundToNearest(magnitude, top + 1, false);
    return result;
}

// A value well inside the double's normal range, rounded to a double to
// nearest with ties to even: the bits of toDouble, which only needs its
// subnormal, overflow and special cases outside that range.
constexpr double toDoubleInRange(bool negative, const PositiveNormal& x) {
    assert(x.exponent > -1022 && x.exponent < 1023);
    std::uint64_t kept = x.significand >> 11;  // 53 bits
    const bool half = ((x.significand >> 10) & 1) != 0;
    const bool rest = (x.significand & 0x3FF) != 0;
    if (half && (rest || (kept & 1) != 0)) ++kept;
    // The integer bit of kept adds one to the exponent field, and so does a
    // carry out of the 53 bits (kept = 2^53), which also leaves the fraction 0.
    const std::uint64_t magnitude = (static_cast<std::uint64_t>(x.exponent + 1022) << 52) + kept;
    return std::bit_cast<double>((negative ? std::uint64_t{1} << 63 : 0) | magnitude);
}

}  // namespace zentob::numeric
