#pragma once
// MPFR as the independent reference for the multi-precision core and the
// correctly rounded transcendental functions.

#include <mpfr.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "numeric/extended.hpp"
#include "numeric/wide_float.hpp"

namespace zentob::numeric::testing {

class MpfrNumber {
public:
    explicit MpfrNumber(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~MpfrNumber() { mpfr_clear(value_); }
    MpfrNumber(const MpfrNumber&) = delete;
    MpfrNumber& operator=(const MpfrNumber&) = delete;

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }
    operator mpfr_ptr() { return value_; }
    operator mpfr_srcptr() const { return value_; }

private:
    mpfr_t value_;
};

// The extended exponent range in MPFR's terms (MPFR reads 0.1fff * 2^e):
// smallest denormal 2^-16445, largest finite just below 2^16384.
class ExtendedExponentRange {
public:
    ExtendedExponentRange() : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    ~ExtendedExponentRange() {
        mpfr_set_emin(savedMin_);
        mpfr_set_emax(savedMax_);
    }
    ExtendedExponentRange(const ExtendedExponentRange&) = delete;
    ExtendedExponentRange& operator=(const ExtendedExponentRange&) = delete;

private:
    mpfr_exp_t savedMin_;
    mpfr_exp_t savedMax_;
};

// Exact: the target needs at least 64N bits.
template <std::size_t N>
void setFromWide(mpfr_ptr target, const WideFloat<N>& value) {
    if (value.isZero()) {
        mpfr_set_zero(target, value.negative ? -1 : 1);
        return;
    }
    mpz_t significand;
    mpz_init(significand);
    mpz_import(significand, N, -1, sizeof(std::uint64_t), 0, 0, value.limbs.data());
    if (value.negative) mpz_neg(significand, significand);
    const int exact = mpfr_set_z_2exp(target, significand, value.exponent - (64 * static_cast<long>(N) - 1), MPFR_RNDN);
    mpz_clear(significand);
    if (exact != 0) throw std::string("setFromWide: target too narrow");
}

// high:low exactly (the target needs at least 128 bits), in 64-bit words
// whatever the width of the C library's long.
inline void setFromWords(mpfr_ptr target, std::uint64_t high, std::uint64_t low) {
    const std::uint64_t words[2] = {low, high};
    mpz_t integer;
    mpz_init(integer);
    mpz_import(integer, 2, -1, sizeof(std::uint64_t), 0, 0, words);
    const int exact = mpfr_set_z(target, integer, MPFR_RNDN);
    mpz_clear(integer);
    if (exact != 0) throw std::string("setFromWords: target too narrow");
}

// Exact for every finite extended value, denormals included (target >= 64 bits).
inline void setFromExtended(mpfr_ptr target, Extended x) {
    const bool negative = (x.signExponent >> 15) != 0;
    const int biased = x.signExponent & 0x7FFF;
    const long exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    mpfr_set_ui_2exp(target, 0, 0, MPFR_RNDN);
    mpz_t significand;
    mpz_init(significand);
    mpz_import(significand, 1, -1, sizeof(std::uint64_t), 0, 0, &x.significand);
    mpfr_set_z_2exp(target, significand, exponent, MPFR_RNDN);
    mpz_clear(significand);
    if (negative) mpfr_neg(target, target, MPFR_RNDN);
}

// The extended value of a finite number already rounded to 64 bits within the
// extended range (subnormalised where it is a denormal).
inline Extended extendedFrom(mpfr_srcptr value) {
    Extended result;
    const bool negative = mpfr_signbit(value) != 0;
    if (mpfr_zero_p(value)) {
        result.signExponent = negative ? 0x8000 : 0;
        return result;
    }
    MpfrNumber copy(64);
    if (mpfr_set(copy, value, MPFR_RNDN) != 0) throw std::string("extendedFrom: more than 64 bits");
    mpfr_abs(copy, copy, MPFR_RNDN);
    mpz_t significand;
    mpz_init(significand);
    const long exponent = mpfr_get_z_2exp(significand, copy);  // |value| = significand * 2^exponent, 64 bits
    long biased = exponent + 63 + 16383;
    if (biased <= 0) {
        // Denormal: shift the significand down to the fixed exponent 2^-16445.
        mpz_fdiv_q_2exp(significand, significand, static_cast<unsigned long>(1 - biased));
        biased = 0;
    }
    if (mpz_sizeinbase(significand, 2) > 64) throw std::string("extendedFrom: more than 64 bits");
    result.significand = 0;
    mpz_export(&result.significand, nullptr, -1, sizeof(std::uint64_t), 0, 0, significand);  // one word
    mpz_clear(significand);
    result.signExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased);
    return result;
}

// MPFR's correctly rounded log2 and 2^x - 1 of an extended argument, rounded
// to 64 bits within the extended exponent range (denormals included).
inline Extended referenceLog2(Extended x) {
    const ExtendedExponentRange range;
    MpfrNumber argument(64), result(64);
    setFromExtended(argument, x);
    const int direction = mpfr_log2(result, argument, MPFR_RNDN);
    mpfr_subnormalize(result, direction, MPFR_RNDN);
    return extendedFrom(result);
}

inline Extended referenceExp2Minus1(Extended x) {
    const ExtendedExponentRange range;
    MpfrNumber argument(64), result(64);
    setFromExtended(argument, x);
    const int direction = mpfr_exp2m1(result, argument, MPFR_RNDN);
    mpfr_subnormalize(result, direction, MPFR_RNDN);
    return extendedFrom(result);
}

inline std::string describe(Extended x) {
    char text[48];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signExponent, static_cast<unsigned long long>(x.significand));
    return text;
}

}  // namespace zentob::numeric::testing
