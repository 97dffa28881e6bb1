#pragma once
// Internal helpers of the software extended real and its single rounding step,
// roundAndPack. Included by extended_impl.hpp; not meant to be included directly.

#include <bit>
#include <cassert>
#include <cstdint>

namespace zentob::numeric {

namespace detail {

constexpr UnroundedValue widen(const Unpacked& u) {
    return UnroundedValue{u.negative, u.magnitude.exponent, u.magnitude.significand, 0, false};
}

// The rounding rule of the library: given the last kept bit, the first dropped
// bit (half) and whether any bit below it is set (rest), whether the kept
// magnitude is to be incremented. Every rounding to an extended or a double
// decides by it: roundAndPack, toDouble, roundToIntegral, and the shortcuts of
// narrow_operand_paths.hpp (with the mode a constant, the compiler keeps only
// its case). The one exception there is the quotient by one division, whose
// remainder is compared with half the divisor alone: such a quotient never
// lies halfway, as its comment proves.
constexpr bool roundsUp(bool lastKeptBit, bool half, bool rest, bool negative, Rounding rounding) {
    switch (rounding) {
        case Rounding::toNearestEven: return half && (rest || lastKeptBit);
        case Rounding::towardZero: return false;
        case Rounding::towardMinusInfinity: return negative && (half || rest);
    }
    return false;
}

// Shifts right by 1 <= shift, or-ing the dropped bits into sticky.
constexpr UInt128 shiftRightJamming(UInt128 value, std::int64_t shift, bool& sticky) {
    assert(shift >= 1);
    if (shift >= 128) {
        sticky = sticky || value != 0;
        return 0;
    }
    const UInt128 dropped = value & ((UInt128{1} << shift) - 1);
    sticky = sticky || dropped != 0;
    return value >> shift;
}

constexpr Extended largestFinite(bool negative) {
    return Extended{static_cast<std::uint16_t>((negative ? signMask : 0) | (maxExponentField - 1)),
                    0xFFFF'FFFF'FFFF'FFFF};
}

}  // namespace detail

constexpr Extended defaultNaN() { return Extended{0xFFFF, 0xC000'0000'0000'0000}; }
constexpr Extended infinity(bool negative) {
    return Extended{static_cast<std::uint16_t>((negative ? signMask : 0) | maxExponentField),
                    integerBit};
}
constexpr Extended zero(bool negative) { return Extended{static_cast<std::uint16_t>(negative ? signMask : 0), 0}; }

constexpr Extended resultWithoutValue(Extended a, Extended b) {
    assert(!hasValue(a) || !hasValue(b));
    if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
    Extended chosen = isNaN(a) ? a : b;
    if (isNaN(a) && isNaN(b)) {
        if (a.significand != b.significand) chosen = a.significand > b.significand ? a : b;
        else chosen = signBit(a) ? b : a;
    }
    return Extended{chosen.signExponent, chosen.significand | quietBit};
}
constexpr Extended resultWithoutValue(Extended a) { return resultWithoutValue(a, a); }

// Pseudo-NaNs and pseudo-infinities count as NaNs here; the rule of
// extended.hpp sets them apart as unsupported.
constexpr bool isNaN(Extended x) {
    return exponentField(x) == maxExponentField && x.significand != integerBit;
}
constexpr bool isInfinite(Extended x) {
    return exponentField(x) == maxExponentField && x.significand == integerBit;
}
constexpr bool isZero(Extended x) { return exponentField(x) == 0 && x.significand == 0; }
constexpr bool signBit(Extended x) { return (x.signExponent & signMask) != 0; }

constexpr Extended roundAndPack(const UnroundedValue& value, Rounding rounding) {
    UInt128 wide = (UInt128{value.high} << 64) | value.low;
    bool sticky = value.sticky;
    std::int64_t exponent = value.exponent;
    if (wide == 0) {
        if (!sticky) return zero(value.negative);
        // Only "something below low": read it as a bit just below low.
        wide = 1;
        exponent -= 1;
    }
    // Normalise: bit 127 set, so that the value reads 1.fff * 2^exponent.
    const int leading = value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(static_cast<std::uint64_t>(wide));
    wide <<= leading;
    exponent -= leading;

    std::int64_t field = exponent + extendedExponentBias;
    if (field <= 0) {
        // Gradual underflow: the exponent field 0 has the scale of field 1, without
        // the integer bit.
        wide = detail::shiftRightJamming(wide, 1 - field, sticky);
        field = 0;
    }
    std::uint64_t significand = static_cast<std::uint64_t>(wide >> 64);
    const std::uint64_t dropped = static_cast<std::uint64_t>(wide);
    const bool half = (dropped >> 63) != 0;
    const bool rest = (dropped << 1) != 0 || sticky;
    if (detail::roundsUp((significand & 1) != 0, half, rest, value.negative, rounding)) {
        ++significand;
        if (significand == 0) {  // carried out of the top: 1.000... * 2^(exponent + 1)
            significand = integerBit;
            ++field;
        } else if (field == 0 && (significand & integerBit) != 0) {
            field = 1;  // a denormal rounded up to the smallest normal
        }
    }
    if (field >= maxExponentField) {
        const bool toInfinity = rounding == Rounding::toNearestEven ||
                                (rounding == Rounding::towardMinusInfinity && value.negative);
        return toInfinity ? infinity(value.negative) : detail::largestFinite(value.negative);
    }
    return Extended{static_cast<std::uint16_t>((value.negative ? signMask : 0) | field), significand};
}

}  // namespace zentob::numeric
