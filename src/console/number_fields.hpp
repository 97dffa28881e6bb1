#pragma once
// The layout of the fixed-width fields of a free-form table row: an integer
// takes 11 columns, a real 25, with 17 digits after the decimal point in plain
// and exponent notation. The digits themselves come from decimal_digits.hpp.

#include <array>
#include <cstdint>

#include "console/decimal_digits.hpp"

namespace zentob::console {

inline constexpr int integerFieldWidth = 11;
inline constexpr int realFieldWidth = 25;

using IntegerField = std::array<char, integerFieldWidth>;
using RealField = std::array<char, realFieldWidth>;

// The field's characters, written at field[0..width).
void writeInteger32(std::int32_t value, char* field);
// The same into columns that are blank already: only the sign and the digits
// are written, at the right of the field.
void writeInteger32OnBlanks(std::int32_t value, char* field);
void writeReal64(double value, char* field);

IntegerField formatInteger32(std::int32_t value);
RealField formatReal64(double value);

}  // namespace zentob::console
