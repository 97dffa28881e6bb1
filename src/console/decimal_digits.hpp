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

// The same characters. Where SSE2 is at hand, each pair's two characters go
// from the table straight into one 16-bit lane of a vector register, and the
// 16 are stored at once: a lane filled from memory takes one instruction, as
// the store of a pair would, and the fraction stays in its register from one
// multiplication to the next.
inline void writeSixteenDigits(std::uint64_t fraction, char* out) {
#if defined(__SSE2__)
    const auto nextPairCharacters = [&fraction] {
        const numeric::UInt128 y = numeric::UInt128{fraction} * 100;
        fraction = static_cast<std::uint64_t>(y);
        assert((y >> 64) < 100);
        std::uint16_t characters = 0;
        std::memcpy(&characters, detail::digitPairs.data() + 2 * static_cast<std::size_t>(y >> 64), 2);
        return static_cast<int>(characters);
    };
    // Lane i, stored at out[2i], takes pair i.
    __m128i characters = _mm_cvtsi32_si128(nextPairCharacters());
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 1);
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 2);
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 3);
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 4);
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 5);
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 6);
    characters = _mm_insert_epi16(characters, nextPairCharacters(), 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), characters);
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
