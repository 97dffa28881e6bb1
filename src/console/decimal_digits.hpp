#pragma once
// The decimal digits of a real field: the 18 significant digits of a double
// and its decimal exponent, and the characters of decimal integers.

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

namespace digits_detail {

constexpr std::array<char, 200> makeDigitPairs() {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}
inline constexpr std::array<char, 200> digitPairs = makeDigitPairs();

}  // namespace digits_detail

// value < 100: out[0..2), as one two-byte copy.
inline void writeTwoDigits(std::uint32_t value, char* out) {
    assert(value < 100);
    std::memcpy(out, digits_detail::digitPairs.data() + 2 * std::size_t{value}, 2);
}

// value < 10^8: out[0..8), all eight digits converted side by side in the
// lanes of one 64-bit word. The word is split into two lanes of 32 bits
// holding the two four-digit halves, each of those into two lanes of 16 bits
// holding digit pairs, and each of those into two bytes holding digits; every
// lane is divided by multiplying with a reciprocal and shifting, exact for the
// lane's values (x * 10486 >> 20 is x / 100 below 43699, y * 103 >> 10 is
// y / 10 below 179), with the lanes' products never reaching the next lane.
// The first digit ends up in the lowest byte, which is the first in memory on
// a little-endian machine; a big-endian one reverses the bytes.
inline void writeEightDigits(std::uint32_t value, char* out) {
    assert(value < 100'000'000);
    const std::uint64_t halves = (value / 10'000) | (std::uint64_t{value % 10'000} << 32);
    const std::uint64_t highPairs = ((halves * 10'486) >> 20) & 0x0000'007F'0000'007FULL;
    const std::uint64_t pairs = ((halves - highPairs * 100) << 16) | highPairs;
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F'000F'000F'000FULL;
    std::uint64_t digits = (((pairs - tens * 10) << 8) | tens) | 0x3030'3030'3030'3030ULL;
    if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
    std::memcpy(out, &digits, 8);
}

// value < 10^18: out[0..18). Two digits, then two groups of eight.
inline void writeEighteenDigits(std::uint64_t value, char* out) {
    assert(value < eighteenDigitLimit);
    constexpr std::uint64_t tenToTheEighth = 100'000'000;
    constexpr std::uint64_t tenToTheSixteenth = tenToTheEighth * tenToTheEighth;
    const std::uint64_t rest = value % tenToTheSixteenth;
    writeTwoDigits(static_cast<std::uint32_t>(value / tenToTheSixteenth), out);
    writeEightDigits(static_cast<std::uint32_t>(rest / tenToTheEighth), out + 2);
    writeEightDigits(static_cast<std::uint32_t>(rest % tenToTheEighth), out + 10);
}

}  // namespace zentob::console
