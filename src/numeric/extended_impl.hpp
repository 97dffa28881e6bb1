#pragma once
// The constexpr definitions of extended.hpp. Every arithmetic operation forms an
// exact or sticky-carrying UnroundedValue and hands it to roundAndPack, the one rounding
// step (extended_rounding.hpp). No host floating-point arithmetic is used.

#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/extended_rounding.hpp"

namespace zentob::numeric {

constexpr Extended fromInt32(std::int32_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                 : static_cast<std::uint64_t>(value);
    // magnitude * 2^0 = low * 2^(127 - 127)
    return roundAndPack(UnroundedValue{negative, 127, 0, magnitude, false}, Rounding::toNearestEven);
}

constexpr Extended fromDouble(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::int32_t field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0x000F'FFFF'FFFF'FFFF;
    if (field == 0x7FF) {
        if (fraction == 0) return infinity(negative);
        return Extended{static_cast<std::uint16_t>((negative ? signMask : 0) | maxExponentField),
                        integerBit | quietBit | (fraction << 11)};
    }
    if (field == 0) {
        // fraction * 2^-1074 = low * 2^(exponent - 127)
        return roundAndPack(UnroundedValue{negative, 127 - 1074, 0, fraction, false}, Rounding::toNearestEven);
    }
    // (2^52 + fraction) * 2^(field - 1075)
    return roundAndPack(UnroundedValue{negative, 127 + field - 1075, 0, fraction | (std::uint64_t{1} << 52), false},
                        Rounding::toNearestEven);
}

constexpr double toDouble(Extended x) {
    const std::uint64_t sign = signBit(x) ? doubleSignBit : 0;
    if (isNaN(x)) {
        return std::bit_cast<double>(sign | 0x7FF8'0000'0000'0000 | ((x.significand >> 11) & 0x000F'FFFF'FFFF'FFFF));
    }
    if (isInfinite(x)) return std::bit_cast<double>(sign | doubleInfinityBits);
    if (x.significand == 0) return std::bit_cast<double>(sign);
    const Unpacked u = unpack(x);
    const std::int64_t biased = std::int64_t{u.exponent} + 1023;
    if (biased >= 0x7FF) return std::bit_cast<double>(sign | doubleInfinityBits);
    // Keep 53 bits for a normal double, fewer for a subnormal one.
    const std::int64_t shift = 11 + (biased >= 1 ? 0 : 1 - biased);
    std::uint64_t kept = 0;
    bool half = false;
    bool rest = false;
    if (shift < 64) {
        kept = u.significand >> shift;
        half = ((u.significand >> (shift - 1)) & 1) != 0;
        rest = (u.significand & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
    } else if (shift == 64) {
        half = (u.significand >> 63) != 0;
        rest = (u.significand << 1) != 0;
    } else {
        rest = true;
    }
    if (detail::roundsUp((kept & 1) != 0, half, rest, false, Rounding::toNearestEven)) ++kept;
    // A normal result carries its integer bit into the exponent field (so does a
    // carry out of the significand); a subnormal one that rounds up to 2^52 becomes
    // the smallest normal in the same way.
    const std::uint64_t magnitude = (biased >= 1 ? static_cast<std::uint64_t>(biased - 1) << 52 : 0) + kept;
    if (magnitude >= doubleInfinityBits) return std::bit_cast<double>(sign | doubleInfinityBits);
    return std::bit_cast<double>(sign | magnitude);
}

constexpr Extended add(Extended a, Extended b, Rounding rounding) {
    if (isNaN(a) || isNaN(b)) return detail::propagateNaN(a, b);
    if (isInfinite(a) || isInfinite(b)) {
        if (isInfinite(a) && isInfinite(b) && signBit(a) != signBit(b)) return defaultNaN();
        return isInfinite(a) ? a : b;
    }
    const bool aZero = isZero(a);
    const bool bZero = isZero(b);
    if (aZero && bZero) {
        if (signBit(a) == signBit(b)) return a;
        return zero(rounding == Rounding::towardMinusInfinity);
    }
    if (aZero) return roundAndPack(detail::widen(unpack(b)), rounding);
    if (bZero) return roundAndPack(detail::widen(unpack(a)), rounding);

    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        const Unpacked t = x;
        x = y;
        y = t;
    }
    // |x| >= |y|. Both significands start at bit 126, leaving room for a carry.
    const UInt128 larger = UInt128{x.significand} << 63;
    bool sticky = false;
    const std::int64_t distance = std::int64_t{x.exponent} - y.exponent;
    const UInt128 smaller = distance == 0 ? UInt128{y.significand} << 63
                                       : detail::shiftRightJamming(UInt128{y.significand} << 63, distance, sticky);
    UInt128 sum = 0;
    if (x.negative == y.negative) {
        sum = larger + smaller;
    } else {
        // larger - (smaller + a fraction of a unit) = (larger - smaller - 1) + (1 - fraction)
        sum = larger - smaller - (sticky ? 1 : 0);
        if (sum == 0 && !sticky) return zero(rounding == Rounding::towardMinusInfinity);
    }
    return roundAndPack(UnroundedValue{x.negative, x.exponent + 1, static_cast<std::uint64_t>(sum >> 64),
                                  static_cast<std::uint64_t>(sum), sticky},
                        rounding);
}

constexpr Extended subtract(Extended a, Extended b, Rounding rounding) {
    return add(a, isNaN(b) ? b : negate(b), rounding);
}

constexpr Extended multiply(Extended a, Extended b, Rounding rounding) {
    if (isNaN(a) || isNaN(b)) return detail::propagateNaN(a, b);
    const bool negative = signBit(a) != signBit(b);
    if (isInfinite(a) || isInfinite(b)) {
        if (isZero(a) || isZero(b)) return defaultNaN();
        return infinity(negative);
    }
    if (isZero(a) || isZero(b)) return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const UInt128 product = UInt128{x.significand} * y.significand;
    // product * 2^(ex + ey - 126) = product * 2^(exponent - 127)
    return roundAndPack(UnroundedValue{negative, x.exponent + y.exponent + 1, static_cast<std::uint64_t>(product >> 64),
                                  static_cast<std::uint64_t>(product), false},
                        rounding);
}

namespace detail {

// x / y for finite nonzero operands: one 128/64 division, its remainder folded
// into the round and sticky bits.
constexpr Extended divideUnpacked(const Unpacked& x, const Unpacked& y, bool negative, Rounding rounding) {
    assert((x.significand & integerBit) != 0 && (y.significand & integerBit) != 0);
    // numerator = x.significand * 2^shift, chosen so that the quotient has exactly 64 bits.
    const int shift = x.significand >= y.significand ? 63 : 64;
    const UInt128 numerator = UInt128{x.significand} << shift;
    const std::uint64_t quotient = static_cast<std::uint64_t>(numerator / y.significand);
    const std::uint64_t remainder = static_cast<std::uint64_t>(numerator % y.significand);
    // The bits below the quotient as far as rounding needs them: the first one is set
    // when 2 * remainder >= divisor, the second when there is anything else.
    std::uint64_t below = 0;
    if (remainder != 0) {
        const UInt128 twice = UInt128{remainder} << 1;
        if (twice > y.significand) below = 0xC000'0000'0000'0000;
        else if (twice == y.significand) below = 0x8000'0000'0000'0000;
        else below = 0x4000'0000'0000'0000;
    }
    // (quotient:below) * 2^(ex - ey - shift - 64) = ... * 2^(exponent - 127)
    return roundAndPack(UnroundedValue{negative, x.exponent - y.exponent - shift + 63, quotient, below, false}, rounding);
}

// A nonzero integer as sign, exponent and normalised significand.
constexpr Unpacked unpackInteger(std::int32_t value) {
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(std::int64_t{value})
                                              : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    return Unpacked{value < 0, 63 - shift, magnitude << shift};
}

}  // namespace detail

constexpr Extended divide(Extended a, Extended b, Rounding rounding) {
    if (isNaN(a) || isNaN(b)) return detail::propagateNaN(a, b);
    const bool negative = signBit(a) != signBit(b);
    if (isInfinite(a)) return isInfinite(b) ? defaultNaN() : infinity(negative);
    if (isInfinite(b)) return zero(negative);
    if (isZero(b)) return isZero(a) ? defaultNaN() : infinity(negative);
    if (isZero(a)) return zero(negative);
    return detail::divideUnpacked(unpack(a), unpack(b), negative, rounding);
}

constexpr Extended divideIntegers(std::int32_t numerator, std::int32_t denominator, Rounding rounding) {
    if (numerator == 0 || denominator == 0) return divide(fromInt32(numerator), fromInt32(denominator), rounding);
    return detail::divideUnpacked(detail::unpackInteger(numerator), detail::unpackInteger(denominator),
                                  (numerator < 0) != (denominator < 0), rounding);
}

namespace detail {

// floor(sqrt(n)) for 2^126 <= n < 2^128, by Newton's iteration from above.
constexpr std::uint64_t integerSquareRoot(UInt128 n) {
    assert((n >> 126) != 0);
    const std::uint64_t top = static_cast<std::uint64_t>(n >> 64);  // in [2^62, 2^64)
    // Tangent of the square root at 2.25 * 2^62 (root 3 * 2^30): above sqrt(top) by at most 8.4%.
    std::uint64_t s = static_cast<std::uint64_t>((UInt128{top} + (std::uint64_t{9} << 60)) / (std::uint64_t{3} << 31));
    // Three 64-bit steps: relative error 0.084 -> 3.5e-3 -> 6.2e-6 -> 2e-11.
    s = (s + top / s) >> 1;
    s = (s + top / s) >> 1;
    s = (s + top / s) >> 1;
    if (s > 0xFFFF'FFFF) s = 0xFFFF'FFFF;
    // One 128-bit step to about 70 bits, then exact correction.
    const std::uint64_t x = s << 32;
    UInt128 q = (UInt128{x} + n / x) >> 1;
    if (q > 0xFFFF'FFFF'FFFF'FFFF) q = 0xFFFF'FFFF'FFFF'FFFF;
    std::uint64_t root = static_cast<std::uint64_t>(q);
    while (UInt128{root} * root > n) --root;
    while (root != 0xFFFF'FFFF'FFFF'FFFF && UInt128{root + 1} * (root + 1) <= n) ++root;
    return root;
}

}  // namespace detail

constexpr Extended squareRoot(Extended a, Rounding rounding) {
    if (isNaN(a)) return detail::propagateNaN(a);
    if (isZero(a)) return a;
    if (signBit(a)) return defaultNaN();
    if (isInfinite(a)) return a;
    const Unpacked x = unpack(a);
    // n = significand * 2^shift with exponent - 63 - shift even, n in [2^126, 2^128).
    const int shift = (x.exponent & 1) != 0 ? 64 : 63;
    const UInt128 n = UInt128{x.significand} << shift;
    const std::uint64_t root = detail::integerSquareRoot(n);
    const UInt128 remainder = n - UInt128{root} * root;
    // sqrt(n) >= root + 1/2 exactly when n > root^2 + root; it is never equal to it.
    std::uint64_t below = 0;
    if (remainder > root) below = 0xC000'0000'0000'0000;
    else if (remainder != 0) below = 0x4000'0000'0000'0000;
    const std::int32_t halfExponent = (x.exponent - 63 - shift) / 2;  // exact: even
    // (root:below) * 2^(halfExponent - 64) = ... * 2^(exponent - 127)
    return roundAndPack(UnroundedValue{false, halfExponent + 63, root, below, false}, rounding);
}

constexpr Extended roundToIntegral(Extended a, Rounding rounding) {
    if (isNaN(a)) return detail::propagateNaN(a);
    if (isInfinite(a) || isZero(a)) return a;
    const Unpacked x = unpack(a);
    if (x.exponent >= 63) return roundAndPack(detail::widen(x), rounding);  // already integral
    std::uint64_t integer = 0;
    bool half = false;
    bool rest = false;
    if (x.exponent >= 0) {
        const int fractionBits = 63 - x.exponent;  // 1 to 63
        integer = x.significand >> fractionBits;
        const std::uint64_t fraction = x.significand << (64 - fractionBits);
        half = (fraction >> 63) != 0;
        rest = (fraction << 1) != 0;
    } else if (x.exponent == -1) {
        half = true;
        rest = (x.significand << 1) != 0;
    } else {
        rest = true;
    }
    if (detail::roundsUp((integer & 1) != 0, half, rest, x.negative, rounding)) ++integer;
    // integer * 2^0 = low * 2^(127 - 127); exact, the sign of a zero result is kept.
    return roundAndPack(UnroundedValue{x.negative, 127, 0, integer, false}, rounding);
}

constexpr Extended scaleByPowerOfTwo(Extended a, std::int32_t power) {
    if (isNaN(a)) return detail::propagateNaN(a);
    if (isInfinite(a) || isZero(a)) return a;
    const Unpacked x = unpack(a);
    // Far beyond the range either way; the clamp keeps the sum in 32 bits.
    constexpr std::int64_t limit = 1 << 20;
    std::int64_t exponent = std::int64_t{x.exponent} + power;
    if (exponent > limit) exponent = limit;
    if (exponent < -limit) exponent = -limit;
    return roundAndPack(UnroundedValue{x.negative, static_cast<std::int32_t>(exponent), x.significand, 0, false},
                        Rounding::toNearestEven);
}

constexpr Extended absolute(Extended a) {
    return Extended{static_cast<std::uint16_t>(a.signExponent & exponentMask), a.significand};
}

constexpr Extended negate(Extended a) {
    return Extended{static_cast<std::uint16_t>(a.signExponent ^ signMask), a.significand};
}

namespace detail {

// An unsigned key whose order is the order of the (non-NaN, canonical) values:
// magnitudes (below 2^79) count up from 2^127 for positive values and down from
// it for negative ones, so both zeros map to 2^127. Unsigned, it needs no signed
// 128-bit type, which 32-bit targets lack.
constexpr UInt128 orderKey(Extended x) {
    const UInt128 magnitude = (UInt128{exponentField(x)} << 64) | x.significand;
    const UInt128 zeroKey = UInt128{1} << 127;
    return signBit(x) ? zeroKey - magnitude : zeroKey + magnitude;
}

}  // namespace detail

constexpr bool isLess(Extended a, Extended b) {
    return !isNaN(a) && !isNaN(b) && detail::orderKey(a) < detail::orderKey(b);
}
constexpr bool isLessEqual(Extended a, Extended b) {
    return !isNaN(a) && !isNaN(b) && detail::orderKey(a) <= detail::orderKey(b);
}
constexpr bool isEqual(Extended a, Extended b) {
    return !isNaN(a) && !isNaN(b) && detail::orderKey(a) == detail::orderKey(b);
}
constexpr bool isGreater(Extended a, Extended b) {
    return !isNaN(a) && !isNaN(b) && detail::orderKey(a) > detail::orderKey(b);
}

}  // namespace zentob::numeric
