#pragma once
// An unsigned 128-bit integer in two 64-bit words, for compilers that offer no
// unsigned __int128 (GCC and clang on 32-bit processors). It behaves as the
// compiler's type does for every operation the arithmetic writes: conversions
// from any integer (a negative one wraps modulo 2^128, as the conversion to
// an unsigned type does), explicit truncation to an unsigned word, shifts by 0
// to 127 bits, wrapping addition, subtraction and multiplication, division and
// remainder, the bitwise and, or and the order. extended.hpp chooses between
// it and the compiler's type; nothing else names it, so that the code reads
// the same on every target.

#include <bit>
#include <cassert>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace zentob::numeric {

struct PortableUInt128 {
    // Declared high first: the defaulted order compares the high words first.
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr PortableUInt128() = default;

    template <std::integral T>
    constexpr PortableUInt128(T value)  // implicit, as the built-in conversion is
        : high(isNegative(value) ? ~std::uint64_t{0} : 0), low(static_cast<std::uint64_t>(value)) {}

    // Truncation to the low bits, as a static_cast of the compiler's type does.
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    explicit constexpr operator T() const {
        return static_cast<T>(low);
    }

    friend constexpr bool operator==(const PortableUInt128&, const PortableUInt128&) = default;
    friend constexpr std::strong_ordering operator<=>(const PortableUInt128&, const PortableUInt128&) = default;

    constexpr PortableUInt128& operator+=(const PortableUInt128& other) {
        const std::uint64_t sum = low + other.low;
        high += other.high + (sum < low ? 1 : 0);
        low = sum;
        return *this;
    }

    constexpr PortableUInt128& operator-=(const PortableUInt128& other) {
        const std::uint64_t difference = low - other.low;
        high -= other.high + (low < other.low ? 1 : 0);
        low = difference;
        return *this;
    }

    // Defined before the shifts that assert it: clang 14 cannot call it in a
    // constant expression otherwise.
    template <std::integral S>
    static constexpr bool isShiftCount(S count) {
        if constexpr (std::is_signed_v<S>) {
            if (count < 0) return false;
        }
        return static_cast<unsigned long long>(count) < 128;
    }

    template <std::integral S>
    constexpr PortableUInt128& operator<<=(S count) {
        assert(isShiftCount(count));
        const auto bits = static_cast<unsigned>(count);
        if (bits >= 64) {
            high = low << (bits - 64);
            low = 0;
        } else if (bits != 0) {
            high = (high << bits) | (low >> (64 - bits));
            low <<= bits;
        }
        return *this;
    }

    template <std::integral S>
    constexpr PortableUInt128& operator>>=(S count) {
        assert(isShiftCount(count));
        const auto bits = static_cast<unsigned>(count);
        if (bits >= 64) {
            low = high >> (bits - 64);
            high = 0;
        } else if (bits != 0) {
            low = (low >> bits) | (high << (64 - bits));
            high >>= bits;
        }
        return *this;
    }

    friend constexpr PortableUInt128 operator+(PortableUInt128 a, const PortableUInt128& b) { return a += b; }
    friend constexpr PortableUInt128 operator-(PortableUInt128 a, const PortableUInt128& b) { return a -= b; }
    template <std::integral S>
    friend constexpr PortableUInt128 operator<<(PortableUInt128 a, S count) {
        return a <<= count;
    }
    template <std::integral S>
    friend constexpr PortableUInt128 operator>>(PortableUInt128 a, S count) {
        return a >>= count;
    }
    friend constexpr PortableUInt128 operator&(const PortableUInt128& a, const PortableUInt128& b) {
        return fromWords(a.high & b.high, a.low & b.low);
    }
    friend constexpr PortableUInt128 operator|(const PortableUInt128& a, const PortableUInt128& b) {
        return fromWords(a.high | b.high, a.low | b.low);
    }

    friend constexpr PortableUInt128 operator*(const PortableUInt128& a, const PortableUInt128& b) {
        // Modulo 2^128 the high words meet only the other's low word.
        PortableUInt128 product = wideProduct(a.low, b.low);
        product.high += a.high * b.low + a.low * b.high;
        return product;
    }

    friend constexpr PortableUInt128 operator/(const PortableUInt128& a, const PortableUInt128& b) {
        PortableUInt128 remainder;
        return divide(a, b, remainder);
    }
    friend constexpr PortableUInt128 operator%(const PortableUInt128& a, const PortableUInt128& b) {
        PortableUInt128 remainder;
        divide(a, b, remainder);
        return remainder;
    }

    static constexpr PortableUInt128 fromWords(std::uint64_t high, std::uint64_t low) {
        PortableUInt128 value;
        value.high = high;
        value.low = low;
        return value;
    }

    // The whole 64 x 64 -> 128 product, from four 32 x 32 -> 64 products that
    // no processor's multiplication can overflow.
    static constexpr PortableUInt128 wideProduct(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t halfMask = 0xFFFF'FFFF;
        const std::uint64_t aLow = a & halfMask, aHigh = a >> 32;
        const std::uint64_t bLow = b & halfMask, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t lowHigh = aLow * bHigh;
        const std::uint64_t highLow = aHigh * bLow;
        const std::uint64_t highHigh = aHigh * bHigh;
        // The middle column: at most 3 (2^32 - 1) < 2^34, it cannot overflow.
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & halfMask) + (highLow & halfMask);
        return fromWords(highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                         (middle << 32) | (lowLow & halfMask));
    }

    // Long division one bit at a time, the divisor first brought up under the
    // dividend's leading bit: at most 128 steps of a compare and a subtraction.
    // Division by zero is undefined, as it is for the compiler's type.
    static constexpr PortableUInt128 divide(PortableUInt128 dividend, PortableUInt128 divisor,
                                            PortableUInt128& remainder) {
        assert(divisor != PortableUInt128{});
        PortableUInt128 quotient;
        if (dividend >= divisor) {
            const int steps = leadingZeros(divisor) - leadingZeros(dividend);
            divisor <<= steps;
            for (int step = 0; step <= steps; ++step) {
                quotient <<= 1;
                if (dividend >= divisor) {
                    dividend -= divisor;
                    quotient.low |= 1;
                }
                divisor >>= 1;
            }
        }
        remainder = dividend;
        return quotient;
    }

    static constexpr int leadingZeros(const PortableUInt128& value) {
        return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
    }

    template <std::integral T>
    static constexpr bool isNegative(T value) {
        if constexpr (std::is_signed_v<T>) {
            return value < 0;
        } else {
            return false;
        }
    }
};

}  // namespace zentob::numeric
