#pragma once
// The 80-bit extended real, done in software so that every rounding is the same
// on every processor and with every compiler. No hidden floating-point state:
// each operation takes its rounding explicitly, nothing traps, and an invalid
// operation yields the default NaN (quiet, sign set: FFFF C000000000000000).

#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/portable_uint128.hpp"

namespace zentob::numeric {

enum class Rounding : std::uint8_t { toNearestEven, towardZero, towardMinusInfinity };

// Bit-for-bit the x87 register format: sign and 15-bit biased exponent (bias 16383)
// in signExponent, the significand with its explicit leading bit in significand.
struct Extended {
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;

    friend constexpr bool operator==(const Extended&, const Extended&) = default;  // bitwise
};

inline constexpr int extendedExponentBias = 16383;

// The encoding, in one place. Every other file reads an Extended through these.
// The compiler's 128-bit integer where it has one (64-bit targets), the two-word
// one otherwise: the same operations, the same bits.
#if defined(__SIZEOF_INT128__)
using UInt128 = unsigned __int128;
#else
using UInt128 = PortableUInt128;
#endif

inline constexpr std::uint16_t signMask = 0x8000;
inline constexpr std::uint16_t exponentMask = 0x7FFF;      // the biased exponent within signExponent
inline constexpr std::uint16_t maxExponentField = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint64_t integerBit = 0x8000'0000'0000'0000;
inline constexpr std::uint64_t quietBit = 0x4000'0000'0000'0000;
inline constexpr std::int32_t minNormalExponent = 1 - extendedExponentBias;  // -16382

constexpr std::uint16_t exponentField(Extended x) { return x.signExponent & exponentMask; }

// Of the IEEE double, which values are converted to and from: the sign bit,
// and the bits of +infinity, below which every finite magnitude lies.
inline constexpr std::uint64_t doubleSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t doubleInfinityBits = 0x7FF0'0000'0000'0000;

// NaNs: the arithmetic passes a quiet NaN operand on (of two, the one with the
// larger significand) and turns a signalling one into the default NaN, as the
// x87 unit does; log2 and exp2Minus1 answer every NaN with the default NaN.
//
// Encodings the x87 unit itself never produces, and what each part of the
// library makes of them:
// - pseudo-NaNs and pseudo-infinities (top exponent, integer bit clear): invalid
//   operands everywhere; the arithmetic treats them as signalling NaNs, so they
//   give the default NaN.
// - unnormals (nonzero exponent, integer bit clear): the arithmetic reads them
//   by their value, as unpack does, where the x87 unit would refuse them; log2
//   and exp2Minus1 refuse them, as they refuse every NaN, with the default NaN
//   (isInvalidOperand). A pseudo-zero (nonzero exponent, zero significand) has
//   no value to read: unpack asserts against it. No operation ever forms either.
// - pseudo-denormals (zero exponent, integer bit set): read by their value
//   everywhere.
constexpr bool isInvalidOperand(Extended x) {
    const unsigned field = exponentField(x);
    if (field == maxExponentField) return x.significand != integerBit;
    return field != 0 && (x.significand & integerBit) == 0;
}

// A finite nonzero value as sign, unbiased exponent and normalised significand
// (bit 63 set): its value is significand * 2^(exponent - 63).
struct Unpacked {
    bool negative;
    std::int32_t exponent;
    std::uint64_t significand;
};

constexpr Unpacked unpack(Extended x) {
    assert(exponentField(x) != maxExponentField && x.significand != 0);  // finite, nonzero
    const bool negative = (x.signExponent & signMask) != 0;
    const std::int32_t field = exponentField(x);
    const int shift = std::countl_zero(x.significand);
    const std::int32_t exponent = (field == 0 ? minNormalExponent : field - extendedExponentBias) - shift;
    return Unpacked{negative, exponent, x.significand << shift};
}

// An exact or sticky-carrying intermediate result, handed to roundAndPack.
// Its value is (-1)^negative * (high:low as a 128-bit integer) * 2^(exponent - 127),
// so with bit 63 of high set it reads 1.fff... * 2^exponent. A nonzero sticky means
// that nonzero bits lie below low. Any nonzero significand is accepted; it is
// normalised by roundAndPack. An all-zero significand with sticky clear is a zero.
struct UnroundedValue {
    bool negative = false;
    std::int32_t exponent = 0;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool sticky = false;
};

// The single rounding step of every operation: rounds to a 64-bit significand in
// the given mode, underflowing gradually to denormals and overflowing to infinity
// (or to the largest finite value where the mode rounds toward it), as the x87 unit
// does with all exceptions masked.
constexpr Extended roundAndPack(const UnroundedValue& value, Rounding rounding);

constexpr Extended defaultNaN();
constexpr Extended infinity(bool negative);
constexpr Extended zero(bool negative);

constexpr bool isNaN(Extended x);
constexpr bool isInfinite(Extended x);
constexpr bool isZero(Extended x);
constexpr bool signBit(Extended x);

constexpr Extended fromInt32(std::int32_t value);  // exact
constexpr Extended fromDouble(double value);       // exact
constexpr double toDouble(Extended x);             // to nearest, ties to even; subnormals, infinity

constexpr Extended add(Extended a, Extended b, Rounding rounding = Rounding::toNearestEven);
constexpr Extended subtract(Extended a, Extended b, Rounding rounding = Rounding::toNearestEven);
constexpr Extended multiply(Extended a, Extended b, Rounding rounding = Rounding::toNearestEven);
constexpr Extended divide(Extended a, Extended b, Rounding rounding = Rounding::toNearestEven);
// divide(fromInt32(numerator), fromInt32(denominator)) without forming the operands.
constexpr Extended divideIntegers(std::int32_t numerator, std::int32_t denominator,
                                  Rounding rounding = Rounding::toNearestEven);
constexpr Extended squareRoot(Extended a, Rounding rounding = Rounding::toNearestEven);
constexpr Extended roundToIntegral(Extended a, Rounding rounding);
constexpr Extended scaleByPowerOfTwo(Extended a, std::int32_t power);  // exact while in range
constexpr Extended absolute(Extended a);
constexpr Extended negate(Extended a);

// Exact comparisons; NaN is unordered, so every one of them is false with a NaN.
constexpr bool isLess(Extended a, Extended b);
constexpr bool isLessEqual(Extended a, Extended b);
constexpr bool isEqual(Extended a, Extended b);  // +0 equals -0
constexpr bool isGreater(Extended a, Extended b);

}  // namespace zentob::numeric

#include "numeric/extended_impl.hpp"  // the constexpr definitions
