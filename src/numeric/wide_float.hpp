#pragma once
// A small fixed-size binary float with N 64-bit limbs of significand, used to
// evaluate the logarithm and the exponential far beyond 64 bits so that their
// final rounding can be decided. It allocates nothing and every operation is
// constexpr.
//
// Every operation truncates (rounds toward zero). With p = 64N and u = 2^(1-p),
// each result differs from the exact value by less than 1.01 u times its own
// magnitude; the transcendental kernels build their error bounds on that one
// fact. The exponent range is that of int32, wide enough that nothing in the
// extended range (denormals included) ever underflows or overflows here.

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "numeric/extended.hpp"

namespace zentob::numeric {

template <std::size_t N>
struct WideFloat {
    static_assert(N >= 1);
    static constexpr int precisionBits = static_cast<int>(64 * N);

    // Value: (-1)^negative * significand * 2^(exponent - (64N - 1)), the
    // significand being limbs read as one integer, least significant limb first.
    // Nonzero values keep bit 63 of the top limb set, so the value reads
    // 1.fff... * 2^exponent. Zero has all limbs zero.
    bool negative = false;
    std::int32_t exponent = 0;
    std::array<std::uint64_t, N> limbs{};

    constexpr bool isZero() const { return limbs[N - 1] == 0; }
};

namespace detail {

// Shifts a little-endian limb array left by `bits` (any count), zero-filling.
template <std::size_t M>
constexpr void shiftLeft(std::array<std::uint64_t, M>& limbs, std::size_t bits) {
    const std::size_t limbShift = bits / 64;
    const unsigned bitShift = static_cast<unsigned>(bits % 64);
    for (std::size_t i = M; i-- > 0;) {
        std::uint64_t value = 0;
        if (i >= limbShift) {
            const std::size_t from = i - limbShift;
            value = limbs[from] << bitShift;
            if (bitShift != 0 && from > 0) value |= limbs[from - 1] >> (64 - bitShift);
        }
        limbs[i] = value;
    }
}

// Shifts right by `bits` (any count); the bits shifted out are dropped.
template <std::size_t M>
constexpr void shiftRight(std::array<std::uint64_t, M>& limbs, std::size_t bits) {
    const std::size_t limbShift = bits / 64;
    const unsigned bitShift = static_cast<unsigned>(bits % 64);
    for (std::size_t i = 0; i < M; ++i) {
        std::uint64_t value = 0;
        const std::size_t from = i + limbShift;
        if (from < M) {
            value = limbs[from] >> bitShift;
            if (bitShift != 0 && from + 1 < M) value |= limbs[from + 1] << (64 - bitShift);
        }
        limbs[i] = value;
    }
}

template <std::size_t M>
constexpr std::size_t countLeadingZeros(const std::array<std::uint64_t, M>& limbs) {
    std::size_t zeros = 0;
    for (std::size_t i = M; i-- > 0;) {
        if (limbs[i] != 0) return zeros + static_cast<std::size_t>(std::countl_zero(limbs[i]));
        zeros += 64;
    }
    return zeros;
}

// -1, 0 or 1 as |a| is below, equal to or above |b|.
template <std::size_t N>
constexpr int compareMagnitude(const WideFloat<N>& a, const WideFloat<N>& b) {
    if (a.isZero() || b.isZero()) return (a.isZero() ? 0 : 1) - (b.isZero() ? 0 : 1);
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    for (std::size_t i = N; i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

constexpr int bitLength(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

}  // namespace detail

// magnitude * 2^scale, exactly (64 bits always fit).
template <std::size_t N>
constexpr WideFloat<N> wideFromInteger(std::uint64_t magnitude, bool negative, std::int32_t scale) {
    WideFloat<N> result;
    if (magnitude == 0) return result;
    const int zeros = std::countl_zero(magnitude);
    result.negative = negative;
    result.exponent = scale + (63 - zeros);
    result.limbs[N - 1] = magnitude << zeros;
    return result;
}

// The top N limbs of a longer value (truncation), e.g. of a stored constant.
template <std::size_t N, std::size_t M>
constexpr WideFloat<N> truncateTo(const WideFloat<M>& value) {
    static_assert(N <= M);
    WideFloat<N> result;
    result.negative = value.negative;
    result.exponent = value.exponent;
    for (std::size_t i = 0; i < N; ++i) result.limbs[i] = value.limbs[M - N + i];
    return result;
}

template <std::size_t N>
constexpr WideFloat<N> scaleByPowerOfTwo(WideFloat<N> value, std::int32_t power) {
    if (!value.isZero()) value.exponent += power;
    return value;
}

// The full 2N-limb product, truncated to N limbs.
template <std::size_t N>
constexpr WideFloat<N> multiply(const WideFloat<N>& a, const WideFloat<N>& b) {
    WideFloat<N> result;
    if (a.isZero() || b.isZero()) return result;
    std::array<std::uint64_t, 2 * N> product{};
    for (std::size_t i = 0; i < N; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < N; ++j) {
            // At most (2^64-1)^2 + 2(2^64-1) = 2^128 - 1: never overflows.
            const UInt128 term = static_cast<UInt128>(a.limbs[i]) * b.limbs[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint64_t>(term);
            carry = static_cast<std::uint64_t>(term >> 64);
        }
        product[i + N] = carry;
    }
    // Both significands lie in [2^(p-1), 2^p), so the product has 2p-1 or 2p bits.
    assert((a.limbs[N - 1] >> 63) != 0 && (b.limbs[N - 1] >> 63) != 0);
    std::int32_t exponent = a.exponent + b.exponent;
    if ((product[2 * N - 1] >> 63) != 0) {
        exponent += 1;
    } else {
        detail::shiftLeft(product, 1);
    }
    result.negative = a.negative != b.negative;
    result.exponent = exponent;
    for (std::size_t i = 0; i < N; ++i) result.limbs[i] = product[N + i];
    return result;
}

// a + b. The smaller operand is aligned into one guard limb below the larger,
// so the bits lost before the final truncation weigh under 2^-63 of its last
// place: same-sign sums are exactly the truncated sum, and differences are off
// by less than 1.01 units of their last place.
template <std::size_t N>
constexpr WideFloat<N> add(const WideFloat<N>& a, const WideFloat<N>& b) {
    if (b.isZero()) return a;
    if (a.isZero()) return b;
    const bool aIsLarger = detail::compareMagnitude(a, b) >= 0;
    const WideFloat<N>& large = aIsLarger ? a : b;
    const WideFloat<N>& small = aIsLarger ? b : a;

    std::array<std::uint64_t, N + 1> sum{};
    std::array<std::uint64_t, N + 1> aligned{};
    for (std::size_t i = 0; i < N; ++i) {
        sum[i + 1] = large.limbs[i];
        aligned[i + 1] = small.limbs[i];
    }
    const std::int64_t distance = static_cast<std::int64_t>(large.exponent) - small.exponent;
    detail::shiftRight(aligned, static_cast<std::size_t>(distance));

    std::int32_t exponent = large.exponent;
    if (large.negative == small.negative) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i <= N; ++i) {
            const UInt128 term = static_cast<UInt128>(sum[i]) + aligned[i] + carry;
            sum[i] = static_cast<std::uint64_t>(term);
            carry = static_cast<std::uint64_t>(term >> 64);
        }
        if (carry != 0) {
            detail::shiftRight(sum, 1);
            sum[N] |= std::uint64_t{1} << 63;
            exponent += 1;
        }
    } else {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i <= N; ++i) {
            const std::uint64_t subtrahend = aligned[i];
            const std::uint64_t difference = sum[i] - subtrahend - borrow;
            borrow = (sum[i] < subtrahend || (sum[i] == subtrahend && borrow != 0)) ? 1 : 0;
            sum[i] = difference;
        }
        const std::size_t zeros = detail::countLeadingZeros(sum);
        if (zeros == 64 * (N + 1)) return WideFloat<N>{};
        detail::shiftLeft(sum, zeros);
        exponent -= static_cast<std::int32_t>(zeros);
    }
    WideFloat<N> result;
    result.negative = large.negative;
    result.exponent = exponent;
    for (std::size_t i = 0; i < N; ++i) result.limbs[i] = sum[i + 1];
    return result;
}

// numerator / denominator * 2^scale, truncated; both must be nonzero and below
// 2^126. Long division one bit at a time: the operands it serves (m - 1 over
// m + 1, and 1 over small integers) are at most 66 bits wide, and this keeps the
// remainder in 128 bits with no multi-limb division.
template <std::size_t N>
constexpr WideFloat<N> ratio(UInt128 numerator, UInt128 denominator, bool negative, std::int32_t scale) {
    assert(numerator != 0 && denominator != 0);
    assert((numerator >> 126) == 0 && (denominator >> 126) == 0);
    const int numeratorBits = detail::bitLength(numerator);
    const int denominatorBits = detail::bitLength(denominator);
    std::int32_t exponent = scale + numeratorBits - denominatorBits;
    if (numeratorBits > denominatorBits) {
        denominator <<= (numeratorBits - denominatorBits);
    } else {
        numerator <<= (denominatorBits - numeratorBits);
    }
    if (numerator < denominator) {
        numerator <<= 1;
        exponent -= 1;
    }
    // Now 1 <= numerator / denominator < 2, the leading quotient bit is 1.
    WideFloat<N> result;
    result.negative = negative;
    result.exponent = exponent;
    UInt128 remainder = numerator - denominator;
    result.limbs[N - 1] = std::uint64_t{1} << 63;
    for (int bit = static_cast<int>(64 * N) - 2; bit >= 0; --bit) {
        remainder <<= 1;
        if (remainder >= denominator) {
            remainder -= denominator;
            result.limbs[static_cast<std::size_t>(bit) / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    return result;
}

// The value as a rounding input: the top 128 bits, with every lower limb (and
// `extraSticky`, for bits already shifted out) folded into the sticky flag.
template <std::size_t N>
constexpr UnroundedValue toUnroundedValue(const WideFloat<N>& value, bool extraSticky = false) {
    UnroundedValue result;
    result.negative = value.negative;
    result.exponent = value.exponent;
    result.high = value.limbs[N - 1];
    if constexpr (N >= 2) result.low = value.limbs[N - 2];
    bool sticky = extraSticky;
    if constexpr (N >= 3) {
        for (std::size_t i = 0; i + 2 < N; ++i) sticky = sticky || value.limbs[i] != 0;
    }
    result.sticky = sticky;
    return result;
}

}  // namespace zentob::numeric
