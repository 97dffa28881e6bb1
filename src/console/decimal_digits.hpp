#pragma once
// The decimal digits of a real field: the 18 significant digits of a double
// and its decimal exponent, and the characters of decimal integers.

#include <array>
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
void writeEighteenDigits(std::uint64_t value, char* out);  // value < 10^18: out[0..18)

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

// value < 10^9: out[0..9). One multiply turns value / 10^8 into a fixed-point
// number with 57 fraction bits; each further multiply by 100 lifts the next two
// digits above the point. The factor is rounded up, so the fraction is never
// short of its true value, and its excess (under 2^-29 of a unit) grows a
// hundredfold per digit pair: after the fourth pair it is still under a fifth
// of a unit, so no digit is ever off.
inline void writeNineDigits(std::uint32_t value, char* out) {
    assert(value < 1'000'000'000);
    constexpr int fractionBits = 57;
    constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
    constexpr std::uint64_t reciprocalOfTenToTheEighth = 1'441'151'881;  // ceil(2^57 / 10^8)
    std::uint64_t scaled = std::uint64_t{value} * reciprocalOfTenToTheEighth;
    out[0] = static_cast<char>('0' + (scaled >> fractionBits));
    for (std::size_t i = 1; i < 9; i += 2) {
        scaled = (scaled & fractionMask) * 100;
        writeTwoDigits(static_cast<std::uint32_t>(scaled >> fractionBits), out + i);
    }
}

}  // namespace zentob::console
