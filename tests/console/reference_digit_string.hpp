#pragma once
// An independent reckoning, with MPFR, of the 18 digits a double is printed with:
// the decimal magnitude from a high-precision logarithm, the scaling with
// 64-bit-precision MPFR products cut toward zero, the rounding to nearest even.

#include <string>

namespace zentob::console::testing {

struct ReferenceDigits {
    std::string digits;  // 18 characters
    int exponent = 0;    // |x| ~ 0.digits * 10^exponent
};

// The integer part toward zero of 18 - log10 |x|, x finite and nonzero.
int referenceScalePower(double x);

// 10^m by binary powering, each product cut toward zero to 64 bits, as a
// significand and a binary exponent: significand * 2^(exponent - 63).
struct ReferenceBinaryValue {
    unsigned long long significand = 0;
    long exponent = 0;
};
ReferenceBinaryValue referenceBinaryPoweredTen(int m);

// 10^k cut toward zero to 64 bits, and whether the cut is exact.
struct ReferenceTruncatedPower {
    ReferenceBinaryValue value;
    bool exact = false;
};
ReferenceTruncatedPower referenceTruncatedPowerOfTen(int k);

ReferenceDigits referenceDigitString(double x);

// Whether the decimal text (such as "1.5E-300"), read with 256 bits, lies within
// relativeTolerance * scale of x.
bool decimalTextWithin(const std::string& text, double x, double relativeTolerance, double scale);

}  // namespace zentob::console::testing
