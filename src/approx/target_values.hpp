#pragma once
// The value each menu choice approximates: pi^n, e^n or the square root of n,
// evaluated in extended precision and rounded once to a double.

#include <cstdint>

#include "numeric/extended.hpp"

namespace zentob::approx {

// The extended values nearest to pi (what doubling the arcsine of 1 gives) and to log2 e.
inline constexpr numeric::Extended pi{0x4000, 0xC90FDAA22168C235};
inline constexpr numeric::Extended log2e{0x3FFF, 0xB8AA3B295C17F0BC};

// The square root; a negative argument yields the default NaN.
numeric::Extended squareRoot(numeric::Extended argument);

// Whether the choice's routine meets an argument outside its domain (the square
// root of a negative number), which the caller reports before it computes the target.
bool isOutsideDomain(std::int32_t menuChoice, std::int32_t operand);

// Choices 1, 2 and 3; the dialogue calls it for no other. pi^n by
// integerPower with the base pi, e^n by exponential (both in target_values.cpp),
// the root by squareRoot, each rounded once to a double. The powers of the operands the dialogue can
// deliver (-9 to 99) come from a table the compiler worked out by calling those
// very functions; every other target is evaluated now.
double computeTarget(std::int32_t menuChoice, std::int32_t operand);

// The same, always evaluated now: the general path of computeTarget.
double computeTargetGeneral(std::int32_t menuChoice, std::int32_t operand);

}  // namespace zentob::approx
