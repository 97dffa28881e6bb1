#pragma once
// The decimal digits of a real field: the 18 significant digits of a double
// and its decimal exponent, and the characters of decimal integers.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/extended.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zentob::console {

inline constexpr int significantDigits = 18;
inline constexpr std::uint64_t eighteenDigitLimit = 1'000'000'000'000'000'000ULL;  // 10^18

// The digits as an integer of 18 digits (10^17 <= digits < 10^18, or zero) and
// the decimal exponent: |x| ~ digits * 10^(exponent - 18).
struct ScaledDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;

    friend bool operator==(const ScaledDecimal&, const ScaledDecimal&) = default;
};

// Of a finite nonzero double; zero and non-finite values give zero's {0, 0}.
ScaledDecimal scaledDecimal(double value);
// The same figures by the shortcut alone, for the normal doubles below 10^18
// whose first scaling stays below 10^18; false, and no figures, for the rest.
bool scaledDecimalByTable(double value, ScaledDecimal& decimal);
// The same figures with every step in the general extended arithmetic: the
// reference for scaledDecimal, which takes integer shortcuts where it can.
ScaledDecimal scaledDecimalByGeneralArithmetic(double value);

// 18 significant decimal digits of |x| and the decimal exponent e, so that
// |x| is about 0.D1D2...D18 * 10^e with D1 nonzero. Zero gives 18 zeros and e = 0.
struct DigitString {
    std::array<char, significantDigits> digits{};  // '0' to '9'
    int exponent = 0;
};

DigitString decimalDigits18(double value);  // finite values only

// The characters of decimal integers, leading zeros included.

namespace detail {

constexpr std::array<char, 200> makeDigitPairs() {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}
inline constexpr std::array<char, 200> digitPairs = makeDigitPairs();

}  // namespace detail

// value < 100: out[0..2), as one two-byte copy.
inline void writeTwoDigits(std::uint32_t value, char* out) {
    assert(value < 100);
    std::memcpy(out, detail::digitPairs.data() + 2 * std::size_t{value}, 2);
}

// value < 10^18, as its leading pair of digits and the rest: y = floor(value
// * M / 2^53) + 1 with M = ceil(2^117 / 10^16) is value / 10^16 in 64-bit
// fixed point, above it by less than 1 + 10^18 * (M - 2^117 / 10^16) / 2^53 <
// 79 units of 2^-64, that is below 4.3e-18. Its integer part is the leading
// pair, and its fraction carries the 16 digits that follow.
struct LeadingPairSplit {
    std::uint32_t leadingPair = 0;  // below 100
    std::uint64_t fraction = 0;     // units of 2^-64
};

inline LeadingPairSplit splitLeadingPair(std::uint64_t value) {
    assert(value < eighteenDigitLimit);
    constexpr std::uint64_t reciprocal = 0xE695'94BE'C44D'E15CULL;  // ceil(2^117 / 10^16)
    const numeric::UInt128 y = ((numeric::UInt128{value} * reciprocal) >> 53) + 1;
    return {static_cast<std::uint32_t>(y >> 64), static_cast<std::uint64_t>(y)};
}

// The 16 digits of a split's fraction at out[0..16), as eight digit pairs:
// each is the integer part of the fraction times 100. The true fraction after
// i such steps is a multiple of 10^(2i - 16) below one and the excess has
// grown to below 4.3e-18 * 100^(i + 1), always less than that multiple, so no
// step carries into a wrong pair; a 64-bit fraction times 100 is exact in 128
// bits. This is the reference for writeSixteenDigits.
inline void writeSixteenDigitsInPairs(std::uint64_t fraction, char* out) {
    for (int pair = 0; pair < 8; ++pair) {
        const numeric::UInt128 y = numeric::UInt128{fraction} * 100;
        writeTwoDigits(static_cast<std::uint32_t>(y >> 64), out + 2 * pair);
        fraction = static_cast<std::uint64_t>(y);
    }
}

// The same characters. Where SSE2 is at hand, the fraction times 10^8, twice,
// gives the two halves of eight digits, exactly as four pair steps would each
// (the excess after them is below 4.3e-10 and 0.043 of a unit of the half);
// each half is split in two of four digits, each of those in two pairs, each
// pair in its two digits, in vector lanes, by reciprocals that are exact for
// every value their lanes can hold (ceil(2^45 / 10^4) below 10^8, ceil(2^19 /
// 100) below 10^4 and ceil(2^16 / 10) below 100, as the digit tests check on
// every one of those values).
inline void writeSixteenDigits(std::uint64_t fraction, char* out) {
#if defined(__SSE2__)
    constexpr std::uint64_t tenToTheEighth = 100'000'000;
    const numeric::UInt128 upper = numeric::UInt128{fraction} * tenToTheEighth;
    const numeric::UInt128 lower = numeric::UInt128{static_cast<std::uint64_t>(upper)} * tenToTheEighth;
    // Each 64-bit lane holds a half below 10^8; lane 0 is the first.
    const __m128i halves = _mm_set_epi64x(static_cast<long long>(lower >> 64), static_cast<long long>(upper >> 64));
    const __m128i upperFours = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B7'1759))), 45);
    const __m128i lowerFours = _mm_sub_epi32(halves, _mm_mul_epu32(upperFours, _mm_set1_epi32(10'000)));
    // 32-bit lanes of four digits, in the order they are written.
    const __m128i fours = _mm_or_si128(upperFours, _mm_slli_epi64(lowerFours, 32));
    const __m128i upperPairs = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi32(5243)), 3);
    const __m128i lowerPairs = _mm_sub_epi16(fours, _mm_mullo_epi16(upperPairs, _mm_set1_epi32(100)));
    // 16-bit lanes of one pair each, in order.
    const __m128i pairs = _mm_or_si128(upperPairs, _mm_slli_epi32(lowerPairs, 16));
    // pair * 6554 = tens * 2^16 + r with r = ones * 6553.6 + 0.4 pair, so r * 10
    // / 2^16 = ones + 4 pair / 2^16, whose integer part is the ones digit.
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i ones = _mm_mulhi_epu16(_mm_mullo_epi16(pairs, _mm_set1_epi16(6554)), _mm_set1_epi16(10));
    // Bytes of one digit each: the tens before the ones.
    const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(digits, _mm_set1_epi8('0')));
#else
    writeSixteenDigitsInPairs(fraction, out);
#endif
}

// value < 10^18: out[0..18).
inline void writeEighteenDigits(std::uint64_t value, char* out) {
    const LeadingPairSplit split = splitLeadingPair(value);
    writeTwoDigits(split.leadingPair, out);
    writeSixteenDigits(split.fraction, out + 2);
}

}  // namespace zentob::console
