// The error bounds the rounding decision relies on: each kernel, at every
// precision used, must stay within the units of its last place that its
// analysis claims (16 for log2, 12 for 2^x - 1), measured against MPFR.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>

#include "numeric/transcendental_evaluation.hpp"
#include "numeric/transcendental_kernels.hpp"
#include "transcendental_arguments.hpp"
#include "transcendental_reference.hpp"

namespace zentob::numeric {
namespace {

using testing::MpfrNumber;

// |approximation - exact| in units of the last place of approximation.
template <std::size_t N>
double errorInUnits(const WideFloat<N>& approximation, mpfr_srcptr exact) {
    // Both precisions matter: mine needs all 64N bits because setFromWide throws when its target
    // is narrower, and difference takes the precision of exact so that the reference's extra bits
    // survive the subtraction.
    MpfrNumber mine(64 * N), difference(mpfr_get_prec(exact));
    testing::setFromWide(mine, approximation);
    mpfr_sub(difference, mine, exact, MPFR_RNDN);
    // The top limb's leading bit weighs 2^exponent, so the last place weighs 2^(exponent - (64N -
    // 1)). With N = 1 and exponent 0 that is 2^-63, and the difference is multiplied by 2^63.
    mpfr_mul_2si(difference, difference, -(approximation.exponent - (64 * static_cast<long>(N) - 1)), MPFR_RNDN);
    return mpfr_get_d(difference, MPFR_RNDN) < 0 ? -mpfr_get_d(difference, MPFR_RNDN) : mpfr_get_d(difference, MPFR_RNDN);
}

// Typed tests vary types rather than values, so each limb count is wrapped in an integral_constant
// and read back as TypeParam::value.
template <typename Limbs>
class TranscendentalKernel : public ::testing::Test {};
using LimbCounts = ::testing::Types<std::integral_constant<std::size_t, 1>, std::integral_constant<std::size_t, 3>,
                                    std::integral_constant<std::size_t, 6>>;
TYPED_TEST_SUITE(TranscendentalKernel, LimbCounts);

TYPED_TEST(TranscendentalKernel, Log2StaysWithinItsErrorBound) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(21);
    double worst = 0;
    for (const Extended x : testing::log2Arguments(random, 6000)) {
        const PositiveNormal normalised = normalisedPositive(x);
        if (normalised.significand == integerBit) continue;  // answered exactly elsewhere
        // 64 bits hold any extended argument exactly. The 200 bits beyond the kernel's own width
        // keep the reference's rounding error negligible against one unit.
        MpfrNumber argument(64), exact(64 * N + 200);
        testing::setFromExtended(argument, x);
        mpfr_log2(exact, argument, MPFR_RNDN);
        const double error = errorInUnits(log2Kernel<N>(normalised), exact);
        ASSERT_LT(error, 16.0) << testing::describe(x);
        worst = std::max(worst, error);
    }
    // Reached only when no assertion failed, since ASSERT_LT leaves the test at once. The base
    // class depends on the type parameter, hence the explicit this.
    this->RecordProperty("worstUnits", std::to_string(worst));
}

TYPED_TEST(TranscendentalKernel, Exp2Minus1StaysWithinItsErrorBound) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(22);
    auto arguments = testing::exp2Minus1Arguments(random, 6000);
    // The generator stays below 0.5, so the closed end of the domain is added by hand;
    // normalExtended supplies the integer bit to the zero significand.
    arguments.push_back(testing::normalExtended(0, -1));  // 0.5 itself
    arguments.push_back(testing::denormalExtended(1));    // the smallest denormal
    double worst = 0;
    for (const Extended x : arguments) {
        MpfrNumber argument(64), exact(64 * N + 200);
        testing::setFromExtended(argument, x);
        // Runs in MPFR's ambient exponent range, not the extended one, so a result below the
        // smallest denormal is still compared at full precision.
        mpfr_exp2m1(exact, argument, MPFR_RNDN);
        const double error = errorInUnits(exp2Minus1Kernel<N>(normalisedPositive(x)), exact);
        ASSERT_LT(error, 12.0) << testing::describe(x);
        worst = std::max(worst, error);
    }
    this->RecordProperty("worstUnits", std::to_string(worst));
}

}  // namespace
}  // namespace zentob::numeric
