#include "console/reference_digit_string.hpp"

#include <cstdint>  // before mpfr.h, for its functions of std::uintmax_t
#include <mpfr.h>

#include "reference/mpfr_number.hpp"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zentob::console::testing {
namespace {

using Number = reference::MpfrNumber;

void widenExponentRange() {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
}

constexpr mpfr_prec_t workingPrecision = 64;

// p = 10^m by the truncating binary powering.
void binaryPoweredTen(mpfr_ptr p, unsigned m) {
    Number b(workingPrecision);
    mpfr_set_ui(p, 1, MPFR_RNDN);
    mpfr_set_ui(b.get(), 10, MPFR_RNDN);
    while (m != 0) {
        if ((m & 1U) != 0) {
            mpfr_mul(p, p, b.get(), MPFR_RNDZ);
        }
        m >>= 1;
        if (m != 0) {
            mpfr_mul(b.get(), b.get(), b.get(), MPFR_RNDZ);
        }
    }
}

ReferenceBinaryValue binaryValueOf(mpfr_ptr value) {
    // value = significand * 2^(exponent - 63) with the significand in [2^63, 2^64).
    Number scaled(workingPrecision);
    const long exponent = mpfr_get_exp(value) - 1;  // MPFR reads 0.1xxx * 2^exp
    mpfr_mul_2si(scaled.get(), value, 63 - exponent, MPFR_RNDN);
    ReferenceBinaryValue result;
    result.significand = mpfr_get_uj(scaled.get(), MPFR_RNDN);
    result.exponent = exponent;
    return result;
}

// Step 2 to 4: the integer nearest (ties to even) to |x| * 10^n, all cut to 64 bits.
void scaledInteger(mpfr_ptr integer, double magnitude, int n) {
    Number a(workingPrecision);
    Number y(workingPrecision);
    Number power(workingPrecision);
    mpfr_set_d(a.get(), magnitude, MPFR_RNDN);  // exact: 53 bits
    binaryPoweredTen(power.get(), static_cast<unsigned>(n < 0 ? -n : n));
    if (n > 0) {
        mpfr_mul(y.get(), a.get(), power.get(), MPFR_RNDZ);
    } else if (n < 0) {
        mpfr_div(y.get(), a.get(), power.get(), MPFR_RNDZ);
    } else {
        mpfr_set(y.get(), a.get(), MPFR_RNDN);
    }
    mpfr_roundeven(integer, y.get());
}

}  // namespace

int referenceScalePower(double x) {
    widenExponentRange();
    constexpr mpfr_prec_t logPrecision = 400;
    Number a(logPrecision);
    Number t(logPrecision);
    Number whole(logPrecision);
    mpfr_set_d(a.get(), std::fabs(x), MPFR_RNDN);
    // log10 of a double is an integer only for an exact power of ten, where MPFR
    // gives it exactly; otherwise it is far further than 2^-300 from any integer.
    mpfr_log10(t.get(), a.get(), MPFR_RNDN);
    mpfr_ui_sub(t.get(), 18, t.get(), MPFR_RNDN);
    mpfr_trunc(whole.get(), t.get());
    Number fraction(logPrecision);
    mpfr_sub(fraction.get(), t.get(), whole.get(), MPFR_RNDN);
    mpfr_abs(fraction.get(), fraction.get(), MPFR_RNDN);
    if (!mpfr_zero_p(fraction.get()) && mpfr_cmp_ui_2exp(fraction.get(), 1, -300) < 0) {
        throw std::runtime_error("logarithm too close to an integer to decide");
    }
    return static_cast<int>(mpfr_get_si(whole.get(), MPFR_RNDN));
}

ReferenceBinaryValue referenceBinaryPoweredTen(int m) {
    widenExponentRange();
    Number p(workingPrecision);
    binaryPoweredTen(p.get(), static_cast<unsigned>(m));
    return binaryValueOf(p.get());
}

ReferenceTruncatedPower referenceTruncatedPowerOfTen(int k) {
    widenExponentRange();
    Number ten(workingPrecision);
    Number power(workingPrecision);
    mpfr_set_ui(ten.get(), 10, MPFR_RNDN);
    // Correctly rounded, so toward zero it is the cut of 10^k itself.
    const int inexact = mpfr_pow_si(power.get(), ten.get(), k, MPFR_RNDZ);
    ReferenceTruncatedPower result;
    result.value = binaryValueOf(power.get());
    result.exact = inexact == 0;
    return result;
}

ReferenceDigits referenceDigitString(double x) {
    widenExponentRange();
    const double magnitude = std::fabs(x);
    int n = referenceScalePower(x);
    Number integer(workingPrecision);
    scaledInteger(integer.get(), magnitude, n);
    if (mpfr_cmp_d(integer.get(), 1e18) >= 0) {  // 10^18 is a double exactly
        --n;
        scaledInteger(integer.get(), magnitude, n);
    }
    ReferenceDigits result;
    result.digits = std::to_string(mpfr_get_uj(integer.get(), MPFR_RNDN));
    if (result.digits.size() > 18) {
        // Only 10^18 itself, after the one retry: its leading 18 digits, one
        // power of ten up, as a further step down would give.
        result.digits.resize(18);
        --n;
    }
    result.exponent = 18 - n;
    return result;
}

bool decimalTextWithin(const std::string& text, double x, double relativeTolerance, double scale) {
    widenExponentRange();
    constexpr mpfr_prec_t readPrecision = 256;
    Number read(readPrecision);
    Number difference(readPrecision);
    Number limit(readPrecision);
    char* end = nullptr;
    mpfr_strtofr(read.get(), text.c_str(), &end, 10, MPFR_RNDN);
    if (end == text.c_str() || *end != '\0') {
        return false;  // not all of the text is a number
    }
    mpfr_sub_d(difference.get(), read.get(), x, MPFR_RNDN);
    mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
    mpfr_set_d(limit.get(), relativeTolerance, MPFR_RNDN);
    mpfr_mul_d(limit.get(), limit.get(), scale, MPFR_RNDN);
    return mpfr_lessequal_p(difference.get(), limit.get()) != 0;
}

}  // namespace zentob::console::testing
