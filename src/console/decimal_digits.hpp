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

// The digit string of a double: D1 to D18 as the digits of one integer of 18
// digits (10^17 <= digits < 10^18, or zero) and the decimal exponent e, so
// that |x| ~ 0.D1D2...D18 * 10^e = digits * 10^(e - 18).
struct ScaledDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;

    friend bool operator==(const ScaledDecimal&, const ScaledDecimal&) = default;
};

// Of a finite nonzero double: decimalDigits18Fast where it finds the figures,
// decimalDigits18General for the rest. Zero and the non-finite values give
// zero's {0, 0}.
ScaledDecimal decimalDigits18(double value);
// The same figures by integer shortcuts alone, for the normal doubles below
// 10^18 whose first scaling stays below 10^18; false, and no figures, for the rest.
bool decimalDigits18Fast(double value, ScaledDecimal& decimal);
// The same figures with every step in the general extended arithmetic: the
// reference for decimalDigits18Fast.
ScaledDecimal decimalDigits18General(double value);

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
// bits. This is the reference for writeSixteenDigitsFast.
inline void writeSixteenDigitsGeneral(std::uint64_t fraction, char* out) {
    for (int pair = 0; pair < 8; ++pair) {
        const numeric::UInt128 y = numeric::UInt128{fraction} * 100;
        writeTwoDigits(static_cast<std::uint32_t>(y >> 64), out + 2 * pair);
        fraction = static_cast<std::uint64_t>(y);
    }
}

#if defined(__SSE2__)
// The same characters, the same pairs in the same order. Each pair's two
// characters go from the table straight into one 16-bit lane of a vector
// register, and the 16 are stored at once: a lane filled from memory takes one
// instruction, as the store of a pair would, and the fraction stays in its
// register from one multiplication to the next.
inline void writeSixteenDigitsFast(std::uint64_t fraction, char* out) {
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
}
#endif

// The fast path where SSE2 is at hand, the pairs one by one elsewhere.
inline void writeSixteenDigits(std::uint64_t fraction, char* out) {
#if defined(__SSE2__)
    writeSixteenDigitsFast(fraction, out);
#else
    writeSixteenDigitsGeneral(fraction, out);
#endif
}

// value < 10^18: out[0..18).
inline void writeEighteenDigits(std::uint64_t value, char* out) {
    const LeadingPairSplit split = splitLeadingPair(value);
    writeTwoDigits(split.leadingPair, out);
    writeSixteenDigits(split.fraction, out + 2);
}

}  // namespace zentob::console
