#pragma once
// The fixed-width fields of a free-form table row: an integer takes 11 columns,
// a real 25, with 17 digits after the decimal point in plain and exponent notation.

#include <array>
#include <cstdint>

namespace zentob::console {

inline constexpr int integerFieldWidth = 11;
inline constexpr int realFieldWidth = 25;

using IntegerField = std::array<char, integerFieldWidth>;
using RealField = std::array<char, realFieldWidth>;

// 18 significant decimal digits of |x| and the decimal exponent e, so that
// |x| is about 0.D1D2...D18 * 10^e with D1 nonzero. Zero gives 18 zeros and e = 0.
struct DigitString {
    std::array<char, 18> digits{};  // '0' to '9'
    int exponent = 0;
};

DigitString decimalDigits18(double value);  // finite values only
IntegerField formatInteger32(std::int32_t value);
RealField formatReal64(double value);

}  // namespace zentob::console
