#pragma once
// The value each menu choice approximates: pi^n, e^n or the square root of n,
// evaluated in extended precision and rounded once to a double.

#include <cstdint>

#include "numeric/extended.hpp"
#include "support/failure_reports.hpp"

namespace zentob::approx {

// The extended values nearest to pi (what doubling the arcsine of 1 gives) and to log2 e.
inline constexpr numeric::Extended piExt{0x4000, 0xC90FDAA22168C235};
inline constexpr numeric::Extended log2eExt{0x3FFF, 0xB8AA3B295C17F0BC};

inline constexpr support::NameField squareRootNameField = "F@SQ4   ";
inline constexpr std::int16_t errorNegativeSquareRoot = 1025;

// base^exponent for a positive finite base, through 2^(exponent * log2 base).
numeric::Extended integerPower(numeric::Extended base, std::int32_t exponent);

// e^argument for an integral argument.
numeric::Extended exponential(numeric::Extended argument);

// The square root; a negative argument is reported as a routine error naming
// the caller, and yields the default NaN.
numeric::Extended squareRoot(numeric::Extended argument, const support::CallerLink& callerLink);

// Choices 1, 2 and 3; the dialogue calls it for no other.
double computeTarget(std::int32_t menuChoice, std::int32_t operand);

}  // namespace zentob::approx
