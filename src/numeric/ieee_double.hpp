#pragma once
// The IEEE 754 double, which values are converted to and from: its fields, its
// bias and its unpacking, in one place. Every other file reads the bits of a
// double through these.

#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/positive_normal.hpp"

namespace zentob::numeric {

inline constexpr int doubleFractionBits = 52;
inline constexpr int doubleExponentBias = 1023;
inline constexpr std::uint32_t doubleMaxExponentField = 0x7FF;  // infinities and NaNs
inline constexpr std::uint64_t doubleSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t doubleFractionMask = (std::uint64_t{1} << doubleFractionBits) - 1;
inline constexpr std::uint64_t doubleIntegerBit = std::uint64_t{1} << doubleFractionBits;  // implicit when normal
inline constexpr std::uint64_t doubleQuietBit = std::uint64_t{1} << (doubleFractionBits - 1);
// The bits of +infinity, below which every finite magnitude lies.
inline constexpr std::uint64_t doubleInfinityBits = std::uint64_t{doubleMaxExponentField} << doubleFractionBits;
// How far a double's 53-bit significand lies below bit 63 of a 64-bit one.
inline constexpr int doubleSignificandShift = 63 - doubleFractionBits;
inline constexpr std::int32_t doubleMinNormalExponent = 1 - doubleExponentBias;  // -1022

struct DoubleFields {
    bool negative = false;
    std::uint32_t exponentField = 0;
    std::uint64_t fraction = 0;
};

constexpr DoubleFields doubleFields(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return DoubleFields{(bits & doubleSignBit) != 0,
                        static_cast<std::uint32_t>(bits >> doubleFractionBits) & doubleMaxExponentField,
                        bits & doubleFractionMask};
}

constexpr bool isNegativeDouble(double value) { return (std::bit_cast<std::uint64_t>(value) & doubleSignBit) != 0; }

// The bits of |value|: positive doubles order like these, and those of the
// finite ones lie below doubleInfinityBits.
constexpr std::uint64_t magnitudeBits(double value) { return std::bit_cast<std::uint64_t>(value) & ~doubleSignBit; }

constexpr bool isPositiveNormal(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return bits >= doubleIntegerBit && bits < doubleInfinityBits;
}

// A positive normal double, exactly (fromDouble without its special cases).
constexpr PositiveNormal unpackPositiveNormal(double value) {
    assert(isPositiveNormal(value));
    const DoubleFields fields = doubleFields(value);
    return PositiveNormal{static_cast<std::int32_t>(fields.exponentField) - doubleExponentBias,
                          (fields.fraction | doubleIntegerBit) << doubleSignificandShift};
}

// |value| for a finite nonzero double, subnormals normalised.
constexpr PositiveNormal unpackMagnitude(double value) {
    const std::uint64_t bits = magnitudeBits(value);
    assert(bits != 0 && bits < doubleInfinityBits);
    if (bits < doubleIntegerBit) {  // subnormal: 0.fraction * 2^-1022
        const int shift = std::countl_zero(bits);
        return PositiveNormal{doubleMinNormalExponent - (shift - doubleSignificandShift), bits << shift};
    }
    return unpackPositiveNormal(std::bit_cast<double>(bits));
}

// A positive normal double with only its first `kept` significant bits, the
// rest cut away: exact, and within a relative 2^(1 - kept) of the value.
constexpr double leadingBitsOf(double value, int kept) {
    assert(isPositiveNormal(value) && kept >= 1 && kept <= doubleFractionBits + 1);
    const std::uint64_t dropped = (std::uint64_t{1} << (doubleFractionBits + 1 - kept)) - 1;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & ~dropped);
}

}  // namespace zentob::numeric
