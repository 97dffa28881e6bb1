#pragma once
// The two tables of powers of ten that the digits of a real field are made
// with. Both are built at compile time, and they differ on purpose:
//
// * decimalMagnitudeBounds: 10^k for every k a double's order of magnitude can
//   have, cut toward zero to 64 bits from the exact big-integer value, with a
//   flag for the powers the cut leaves whole. They tell, by exact comparisons
//   alone, which power of ten a double reaches: a value a held in 64 bits
//   reaches 10^k exactly when a > bound, or a == bound and the bound is exact.
//   They must be exact to the last bit, or an order of magnitude would be off.
//
// * binaryPoweredTens: the scale factors 10^m by which a double is brought to
//   18 digits, made by the very same binary powering the figures have always
//   used: p = 1, b = 10; for each bit of m from the lowest, p = p * b when the
//   bit is set, b = b * b while higher bits remain; every product cut toward
//   zero to 64 bits. The cuts make 10^32 and above fall a little short of the
//   true power, and the printed digits depend on that shortfall, so these
//   factors must not be computed any better than this.

#include <array>
#include <cstddef>
#include <cstdint>

#include "numeric/extended.hpp"
#include "numeric/narrow_operand_paths.hpp"

namespace zentob::console {

// A positive binary value significand * 2^(exponent - 63), bit 63 of the
// significand set, ordered first by exponent and then by significand.
using BinaryMagnitude = numeric::PositiveNormal;

struct DecimalMagnitudeBound {
    BinaryMagnitude truncated;  // 10^k cut toward zero to 64 bits
    bool exact = false;         // the cut lost nothing
};

// Covers every double with room for an estimate that is one off at either end:
// the smallest subnormal is near 10^-324 and the largest double near 10^308.
inline constexpr int smallestBoundPower = -330;
inline constexpr int largestBoundPower = 312;

namespace detail {

// Unsigned big integer, 32-bit limbs, least significant first. 1248 bits hold
// 10^312 and the dividend 2^1216 from which the negative powers are cut.
struct BigInteger {
    static constexpr std::size_t limbCount = 39;
    std::array<std::uint32_t, limbCount> limbs{};

    constexpr void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }

    constexpr void divideBy(std::uint32_t divisor) {  // quotient toward zero
        std::uint64_t remainder = 0;
        for (std::size_t i = limbCount; i-- > 0;) {
            const std::uint64_t part = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
    }

    [[nodiscard]] constexpr int bitLength() const {
        for (std::size_t i = limbCount; i-- > 0;) {
            if (limbs[i] != 0) {
                int bits = 32;
                while ((limbs[i] >> (bits - 1)) == 0) {
                    --bits;
                }
                return static_cast<int>(i) * 32 + bits;
            }
        }
        return 0;
    }

    // Whether the bits below index are all zero.
    [[nodiscard]] constexpr bool zeroBelow(int index) const {
        if (index <= 0) {
            return true;
        }
        const auto wholeLimbs = static_cast<std::size_t>(index / 32);
        for (std::size_t i = 0; i < wholeLimbs; ++i) {
            if (limbs[i] != 0) {
                return false;
            }
        }
        const int partBits = index % 32;
        return partBits == 0 || (limbs[wholeLimbs] & ((1U << partBits) - 1U)) == 0;
    }

    [[nodiscard]] constexpr bool bit(int index) const {
        const auto limb = static_cast<std::size_t>(index / 32);
        return ((limbs[limb] >> (index % 32)) & 1U) != 0;
    }
};

// The top 64 bits of a nonzero big integer scaled by 2^-fractionBits.
constexpr DecimalMagnitudeBound truncateTo64Bits(const BigInteger& value, int fractionBits) {
    const int length = value.bitLength();
    DecimalMagnitudeBound bound;
    bound.truncated.exponent = length - 1 - fractionBits;
    std::uint64_t significand = 0;
    for (int index = length - 1; index >= length - 64; --index) {
        significand = (significand << 1) | ((index >= 0 && value.bit(index)) ? 1U : 0U);
    }
    bound.truncated.significand = significand;
    bound.exact = value.zeroBelow(length - 64) && fractionBits == 0;
    return bound;
}

inline constexpr int dividendBits = 1216;

constexpr auto buildBounds() {
    constexpr std::size_t count = largestBoundPower - smallestBoundPower + 1;
    std::array<DecimalMagnitudeBound, count> bounds{};
    constexpr auto zeroIndex = static_cast<std::size_t>(-smallestBoundPower);

    BigInteger power;
    power.limbs[0] = 1;
    for (int k = 0; k <= largestBoundPower; ++k) {
        bounds[zeroIndex + static_cast<std::size_t>(k)] = truncateTo64Bits(power, 0);
        power.multiplyBy(10);
    }

    // floor(floor(x) / 10) == floor(x / 10), so dividing the one dividend by ten
    // again and again gives floor(2^1216 / 10^m) for every m, and its top bits are
    // those of 10^-m itself; 10^-m is never a finite binary fraction.
    BigInteger quotient;
    quotient.limbs[dividendBits / 32] = 1U << (dividendBits % 32);
    for (int m = 1; m <= -smallestBoundPower; ++m) {
        quotient.divideBy(10);
        bounds[zeroIndex - static_cast<std::size_t>(m)] = truncateTo64Bits(quotient, dividendBits);
    }
    return bounds;
}

}  // namespace detail

inline constexpr auto decimalMagnitudeBounds = detail::buildBounds();

constexpr const DecimalMagnitudeBound& decimalMagnitudeBound(int power) {
    return decimalMagnitudeBounds[static_cast<std::size_t>(power - smallestBoundPower)];
}

// Whether a >= 10^power, exactly.
constexpr bool reachesPowerOfTen(BinaryMagnitude a, int power) {
    const DecimalMagnitudeBound& bound = decimalMagnitudeBound(power);
    return a > bound.truncated || (a == bound.truncated && bound.exact);
}


// The smallest subnormal double needs 10^341, the largest double 10^-291.
inline constexpr int largestScalePower = 341;

namespace detail {

constexpr auto buildScaleFactors() {
    using numeric::Extended;
    using numeric::Rounding;

    // b after j squarings: 10^(2^j), for every bit a power up to 341 can have.
    constexpr std::size_t squaringCount = 9;
    std::array<Extended, squaringCount> squares{};
    squares[0] = numeric::fromInt32(10);
    for (std::size_t j = 1; j < squaringCount; ++j) {
        squares[j] = numeric::multiply(squares[j - 1], squares[j - 1], Rounding::towardZero);
    }

    // p after the bits of m below its highest bit is the factor for m without
    // that bit, so each factor is one product away from an earlier one.
    std::array<Extended, largestScalePower + 1> factors{};
    factors[0] = numeric::fromInt32(1);
    for (std::size_t m = 1; m < factors.size(); ++m) {
        std::size_t highest = 0;
        while ((m >> (highest + 1)) != 0) {
            ++highest;
        }
        const std::size_t rest = m - (std::size_t{1} << highest);
        factors[m] = rest == 0 ? squares[highest]
                               : numeric::multiply(factors[rest], squares[highest], Rounding::towardZero);
    }
    return factors;
}

}  // namespace detail

inline constexpr auto binaryPoweredTens = detail::buildScaleFactors();

}  // namespace zentob::console
