#pragma once
// One MPFR number owned for its scope, for the tests that take MPFR as reference.

#include <mpfr.h>

namespace zentob::reference {

class MpfrNumber {
public:
    explicit MpfrNumber(mpfr_prec_t precision = 64) { mpfr_init2(value_, precision); }
    ~MpfrNumber() { mpfr_clear(value_); }
    MpfrNumber(const MpfrNumber&) = delete;
    MpfrNumber& operator=(const MpfrNumber&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

}  // namespace zentob::reference
