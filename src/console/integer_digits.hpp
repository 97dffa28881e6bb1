#pragma once
// The decimal digits of a 32-bit magnitude whose count of digits is known,
// written as one straight run for each count, with no test per digit.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "console/decimal_digits.hpp"
#include "numeric/extended.hpp"

namespace zentob::console {

inline constexpr int largestIntegerDigits = 10;  // 2^32 - 1 = 4294967295

// 10^k for k digits a 32-bit magnitude can have, k <= 9.
constexpr std::uint32_t tenToThe(int k) {
    std::uint32_t power = 1;
    for (int i = 0; i < k; ++i) power *= 10;
    return power;
}

namespace detail {

// 10^(2p) in 64-bit fixed point, rounded up: ceil(2^64 / 10^(2p)), p >= 1.
constexpr std::uint64_t pairScaleReciprocal(int pairs) {
    std::uint64_t power = 1;
    for (int i = 0; i < pairs; ++i) power *= 100;
    return (~std::uint64_t{0} / power) + 1;  // ceil(a / D) = floor((a - 1) / D) + 1
}

}  // namespace detail

// The Digits digits of a magnitude that has exactly that many, at
// out[0..Digits). Beyond two digits: y = magnitude * M with M = ceil(2^64 / D),
// D = 10^(2p) and p the pairs after the leading one or two digits, is
// magnitude / D in 64-bit fixed point, above it by
// magnitude * (M - 2^64 / D) / 2^64 < magnitude / 2^64 < 1 / D (as
// magnitude * D < 2^32 * 10^8 < 2^64) and never below it. Its integer part is
// the leading digit or pair. Each next pair is the integer part of the fraction
// times 100: after i such steps the true value's fraction is a multiple of
// 100^i / D below one and the excess has grown below 100^i / D, so no step
// carries into a wrong pair; a 64-bit fraction times 100 is exact in 128 bits.
template <int Digits>
inline void writeIntegerDigits(std::uint32_t magnitude, char* out) {
    static_assert(Digits >= 1 && Digits <= largestIntegerDigits);
    if constexpr (Digits == 1) {
        assert(magnitude < 10);
        out[0] = static_cast<char>('0' + magnitude);
    } else if constexpr (Digits == 2) {
        assert(magnitude >= 10 && magnitude < 100);
        writeTwoDigits(magnitude, out);
    } else {
        constexpr int leading = Digits % 2 == 1 ? 1 : 2;
        constexpr int pairs = (Digits - leading) / 2;
        numeric::UInt128 y = numeric::UInt128{magnitude} * detail::pairScaleReciprocal(pairs);
        const auto whole = static_cast<std::uint32_t>(y >> 64);
        if constexpr (leading == 1) {
            assert(whole >= 1 && whole < 10);
            out[0] = static_cast<char>('0' + whole);
        } else {
            assert(whole >= 10 && whole < 100);
            writeTwoDigits(whole, out);
        }
        for (int pair = 0; pair < pairs; ++pair) {
            y = numeric::UInt128{static_cast<std::uint64_t>(y)} * 100;
            writeTwoDigits(static_cast<std::uint32_t>(y >> 64), out + leading + 2 * pair);
        }
    }
}

}  // namespace zentob::console
