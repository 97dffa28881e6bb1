#pragma once
// The decimal digits of a 32-bit magnitude, as an integer field shows them:
// how many there are, and the digits themselves written as one straight run
// for each count, with no test per digit.

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "console/decimal_digits.hpp"
#include "numeric/extended.hpp"

namespace zentob::console {

inline constexpr int largestIntegerDigits = 10;  // 2^32 - 1 = 4294967295

namespace detail {

// Entry b serves the magnitudes of bit length b + 1, [2^b, 2^(b+1)): their count
// of digits is that of 2^b, k, or k + 1 from 10^k on. The entry is k * 2^32
// plus 2^32 - 10^k, so that adding a magnitude carries into the upper half just
// when it reaches 10^k; where the whole range lies below 10^k (k = 10 here,
// which a 32-bit magnitude never reaches) the entry is k * 2^32 alone.
constexpr std::array<std::uint64_t, 32> makeDigitCountSteps() {
    std::array<std::uint64_t, 32> steps{};
    for (int b = 0; b < 32; ++b) {
        const std::uint64_t lowest = std::uint64_t{1} << b;
        std::uint64_t k = 0;
        std::uint64_t tenToK = 1;
        while (tenToK <= lowest) {
            ++k;
            tenToK *= 10;
        }
        const std::uint64_t carry = tenToK <= (std::uint64_t{1} << 32) ? (std::uint64_t{1} << 32) - tenToK : 0;
        steps[static_cast<std::size_t>(b)] = (k << 32) + carry;
    }
    return steps;
}
inline constexpr std::array<std::uint64_t, 32> digitCountSteps = makeDigitCountSteps();

// 10^(2p) in 64-bit fixed point, rounded up: ceil(2^64 / 10^(2p)), p >= 1.
constexpr std::uint64_t pairScaleReciprocal(int pairs) {
    std::uint64_t power = 1;
    for (int i = 0; i < pairs; ++i) power *= 100;
    return (~std::uint64_t{0} / power) + 1;  // ceil(a / D) = floor((a - 1) / D) + 1
}

}  // namespace detail

// 1 to 10: the count of decimal digits of the magnitude, 0 having one.
inline unsigned integerDigitCount(std::uint32_t magnitude) {
    const auto bit = static_cast<std::size_t>(std::bit_width(magnitude | 1U) - 1);
    return static_cast<unsigned>((magnitude + detail::digitCountSteps[bit]) >> 32);
}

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
