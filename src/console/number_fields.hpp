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

// The characters of a field.
IntegerField formatInteger32(std::int32_t value);
RealField formatReal64(double value);

// The same, written straight into a record's columns. An integer field goes
// into columns that are blank already: only its sign and digits are written,
// at the right of the field. A real field is written at field[0..25).
void writeInteger32OnBlanks(std::int32_t value, char* field);
void writeReal64(double value, char* field);

}  // namespace zentob::console
