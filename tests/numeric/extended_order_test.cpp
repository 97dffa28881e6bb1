// The comparisons of the software extended real against MPFR's, on every
// target: the x87 test checks them only where there is an x87 unit, and the
// program's own output never compares two negative values.

#include <gtest/gtest.h>
#include <mpfr.h>

#include "extended_test_support.hpp"
#include "reference/mpfr_number.hpp"

namespace zentob::numeric {
namespace {

using reference::MpfrNumber;
using testing::describe;
using testing::OperandGenerator;

void setExactly(mpfr_ptr target, Extended x) {
    if (isNaN(x)) {
        mpfr_set_nan(target);
    } else if (isInfinite(x)) {
        mpfr_set_inf(target, signBit(x) ? -1 : 1);
    } else if (isZero(x)) {
        mpfr_set_zero(target, signBit(x) ? -1 : 1);
    } else {
        // significand * 2^(field - bias - 63), the field of a denormal read as 1
        const int field = exponentField(x);
        mpfr_set_uj(target, x.significand, MPFR_RNDN);
        mpfr_mul_2si(target, target, (field == 0 ? 1 : field) - extendedExponentBias - 63, MPFR_RNDN);
        if (signBit(x)) mpfr_neg(target, target, MPFR_RNDN);
    }
}

TEST(ExtendedOrder, AgreesWithMpfrOnNeighboursNegationsAndTheWholeRange) {
    OperandGenerator gen(20000);
    MpfrNumber x(64), y(64);
    int failures = 0;
    for (int i = 0; i < 200'000; ++i) {
        const auto [a, b] = gen.comparisonPair();
        setExactly(x.get(), a);
        setExactly(y.get(), b);
        const mpfr_srcptr p = x.get(), q = y.get();
        if (isLess(a, b) != (mpfr_less_p(p, q) != 0) || isLessEqual(a, b) != (mpfr_lessequal_p(p, q) != 0) ||
            isEqual(a, b) != (mpfr_equal_p(p, q) != 0) || isGreater(a, b) != (mpfr_greater_p(p, q) != 0)) {
            if (++failures <= 10) ADD_FAILURE() << "compare a=" << describe(a) << " b=" << describe(b);
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace zentob::numeric
