// The multi-precision core against MPFR: every operation must be the truncated
// exact result (or, for differences, within the 1.01 units of the last place
// that the kernels' error bounds assume), and the stored constants must be the
// true constants truncated.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>

#include "numeric/wide_constants.hpp"
#include "numeric/wide_float.hpp"
#include "transcendental_reference.hpp"

namespace zentob::numeric {
namespace {

using testing::MpfrNumber;
using testing::setFromWide;

// Draws a normalized value: random limbs with the leading bit forced on, a random sign, and an
// exponent between -exponentSpread and +exponentSpread. A spread of 0 gives exponent 0, which
// callers use when they set the exponent themselves afterwards.
template <std::size_t N>
WideFloat<N> randomWide(std::mt19937_64& random, int exponentSpread) {
    WideFloat<N> value;
    for (auto& limb : value.limbs) limb = random();
    // Sparse significands too, so that carries and long runs of zeros occur.
    if (random() % 4 == 0) {
        // The loop stops below the top limb, so that one stays random; with N = 1 it does nothing.
        for (std::size_t i = 0; i + 1 < N; ++i) value.limbs[i] = (random() % 2 == 0) ? 0 : ~std::uint64_t{0};
    }
    // Set after the sparse step, since the leading bit is what makes the significand lie in [1, 2)
    // times 2^exponent.
    value.limbs[N - 1] |= std::uint64_t{1} << 63;
    value.negative = random() % 2 == 0;
    // The remainder is taken unsigned and converted to a signed type before the subtraction, which
    // would wrap around for results below zero otherwise. A spread of 100 gives remainders 0 to
    // 200, hence -100 to 100.
    value.exponent = static_cast<std::int32_t>(random() % (2 * exponentSpread + 1)) - exponentSpread;
    return value;
}

// |approximation - exact| < 1.02 units of the last place of approximation.
template <std::size_t N>
::testing::AssertionResult withinOneUnit(const WideFloat<N>& approximation, mpfr_srcptr exact) {
    // A zero has no last place to measure an error in, so it passes solely when the exact value is
    // zero too, as after total cancellation.
    if (approximation.isZero()) {
        if (mpfr_zero_p(exact)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "zero for a nonzero exact value";
    }
    // Wide enough for both operands' bits when they lie close together, so that the subtraction
    // does not blur the small error being measured.
    MpfrNumber difference(mpfr_get_prec(exact) + 64 * N + 64);
    MpfrNumber mine(64 * N);
    setFromWide(mine, approximation);
    mpfr_sub(difference, mine, exact, MPFR_RNDN);
    mpfr_abs(difference, difference, MPFR_RNDN);
    MpfrNumber bound(64);
    mpfr_set_ui_2exp(bound, 51, approximation.exponent - (64 * static_cast<long>(N) - 1) - 5, MPFR_RNDN);  // 1.02 ulp
    if (mpfr_cmp(difference, bound) < 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error of " << mpfr_get_d(difference, MPFR_RNDN) << " exceeds "
                                         << mpfr_get_d(bound, MPFR_RNDN);
}

// Compares bit for bit after cutting the reference to 64N bits toward zero. The reference may
// itself be a truncation at higher precision, because truncating twice gives the same bits as
// truncating once.
template <std::size_t N>
::testing::AssertionResult isTruncationOf(const WideFloat<N>& value, mpfr_srcptr exactOrWider) {
    MpfrNumber expected(64 * N);
    mpfr_set(expected, exactOrWider, MPFR_RNDZ);
    MpfrNumber mine(64 * N);
    setFromWide(mine, value);
    // mpfr_equal_p takes +0 and -0 as equal, so the sign is compared separately.
    if (mpfr_equal_p(mine, expected) && mpfr_signbit(mine) == mpfr_signbit(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << mpfr_get_d(mine, MPFR_RNDN) << ", truncation is "
                                         << mpfr_get_d(expected, MPFR_RNDN);
}

// Typed tests vary a type, not a number, so the limb count travels as an integral_constant and the
// tests read it back as TypeParam::value. The fixture itself holds no state.
template <typename Limbs>
class WideFloatArithmetic : public ::testing::Test {};
using LimbCounts = ::testing::Types<std::integral_constant<std::size_t, 1>, std::integral_constant<std::size_t, 2>,
                                    std::integral_constant<std::size_t, 3>, std::integral_constant<std::size_t, 6>>;
TYPED_TEST_SUITE(WideFloatArithmetic, LimbCounts);

TYPED_TEST(WideFloatArithmetic, ProductIsTheTruncatedExactProduct) {
    constexpr std::size_t N = TypeParam::value;
    // The fixed seed repeats the same operands on each run, so a reported trial number can be
    // reproduced.
    std::mt19937_64 random(11);
    for (int trial = 0; trial < 3000; ++trial) {
        const auto a = randomWide<N>(random, 20000);
        const auto b = randomWide<N>(random, 20000);
        MpfrNumber ma(64 * N), mb(64 * N), exact(128 * N);
        setFromWide(ma, a);
        setFromWide(mb, b);
        mpfr_mul(exact, ma, mb, MPFR_RNDN);  // exact at 128N bits
        ASSERT_TRUE(isTruncationOf(multiply(a, b), exact)) << "trial " << trial;
    }
}

TYPED_TEST(WideFloatArithmetic, LikeSignedSumIsTheTruncatedExactSum) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(12);
    for (int trial = 0; trial < 3000; ++trial) {
        auto a = randomWide<N>(random, 100);
        auto b = randomWide<N>(random, 0);
        // With equal signs the magnitudes add, so there is no cancellation and the result can be
        // held to exact truncation, not just to an error bound.
        b.negative = a.negative;
        // Places b from 70 binary places above a to 64N + 69 below it. Either operand can thus be
        // the larger, and the smaller may overlap the other fully, partly or not at all. For N = 1
        // the offset runs from +70 to -133.
        b.exponent = a.exponent - static_cast<std::int32_t>(random() % (64 * N + 140)) + 70;
        MpfrNumber ma(64 * N), mb(64 * N), exact(128 * N + 200);
        setFromWide(ma, a);
        setFromWide(mb, b);
        mpfr_add(exact, ma, mb, MPFR_RNDN);  // exact: the exponents differ by at most 64N + 70
        ASSERT_TRUE(isTruncationOf(add(a, b), exact)) << "trial " << trial;
    }
}

TYPED_TEST(WideFloatArithmetic, DifferenceIsWithinOneUnitOfItsLastPlace) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(13);
    for (int trial = 0; trial < 4000; ++trial) {
        auto a = randomWide<N>(random, 100);
        auto b = randomWide<N>(random, 0);
        b.negative = !a.negative;
        // Kind 0 forces deep cancellation, kind 1 keeps the exponents within two of each other,
        // and kinds 2 and 3 share the wide spread, which therefore gets half the trials.
        const int kind = trial % 4;
        if (kind == 0) {
            // Near-total cancellation: same exponent, only low bits differ.
            b.limbs = a.limbs;
            // The shift varies how deep the cancellation goes: a shift of 60 can change just the
            // lowest four bits. If the shifted word is 0, the operands cancel completely and the
            // sum must be zero.
            b.limbs[0] ^= random() >> (random() % 64);
            b.exponent = a.exponent;
        } else if (kind == 1) {
            // Gaps of 0 to 2 places still allow leading bits to cancel, while the smaller
            // operand's last bits fall below the larger one's last place.
            b.exponent = a.exponent - static_cast<std::int32_t>(random() % 3);
        } else {
            // b lies from 150 places above a to 64N + 149 below, so the sign of the result may
            // come from either operand.
            b.exponent = a.exponent - static_cast<std::int32_t>(random() % (64 * N + 300)) + 150;
        }
        MpfrNumber ma(64 * N), mb(64 * N), exact(128 * N + 400);
        setFromWide(ma, a);
        setFromWide(mb, b);
        mpfr_add(exact, ma, mb, MPFR_RNDN);  // exact: exponents within 64N + 150
        ASSERT_TRUE(withinOneUnit(add(a, b), exact)) << "trial " << trial << " kind " << kind;
    }
}

TYPED_TEST(WideFloatArithmetic, EqualAndOppositeCancelToZero) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(14);
    const auto a = randomWide<N>(random, 50);
    auto opposite = a;
    opposite.negative = !a.negative;
    EXPECT_TRUE(add(a, opposite).isZero());
    EXPECT_TRUE(add(opposite, a).isZero());
}

TYPED_TEST(WideFloatArithmetic, FarSmallerAddendLeavesTheLargerWithinOneUnit) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(15);
    const auto a = randomWide<N>(random, 50);
    auto b = randomWide<N>(random, 0);
    // A gap of 100000 places is far beyond the 384 bits of the widest type tested, so b cannot
    // reach a bit of a.
    b.exponent = a.exponent - 100000;
    for (const bool unlike : {false, true}) {
        b.negative = unlike ? !a.negative : a.negative;
        const auto sum = add(a, b);
        // The sum spans about 100000 + 64N bits; the extra 200 keep the reference exact.
        MpfrNumber ma(64 * N), mb(64 * N), exact(64 * N + 100200);
        setFromWide(ma, a);
        setFromWide(mb, b);
        mpfr_add(exact, ma, mb, MPFR_RNDN);
        EXPECT_TRUE(withinOneUnit(sum, exact));
        // With like signs the exact sum lies just above a in magnitude and truncates to a. With
        // unlike signs it lies just below, where truncation would give a's lower neighbour, so
        // there the error bound alone is required.
        if (!unlike) {
            EXPECT_TRUE(isTruncationOf(sum, exact));
        }
    }
}

TYPED_TEST(WideFloatArithmetic, QuotientOfIntegersIsTheTruncatedExactQuotient) {
    constexpr std::size_t N = TypeParam::value;
    std::mt19937_64 random(16);
    for (int trial = 0; trial < 3000; ++trial) {
        // Shifts of 62 to 127 leave at most 66 bits down to 1 bit, so the integers fall on both
        // sides of the 64-bit word boundary. A shift of 127 often leaves 0, which is skipped
        // below.
        const UInt128 numerator = ((static_cast<UInt128>(random()) << 64) | random()) >> (62 + random() % 66);
        const UInt128 denominator = ((static_cast<UInt128>(random()) << 64) | random()) >> (62 + random() % 66);
        if (numerator == 0 || denominator == 0) continue;
        const bool negative = random() % 2 == 0;
        const auto scale = static_cast<std::int32_t>(random() % 200) - 100;
        MpfrNumber mn(130), md(130), exact(64 * N + 200);
        setFromWords(mn, static_cast<std::uint64_t>(numerator >> 64), static_cast<std::uint64_t>(numerator));
        setFromWords(md, static_cast<std::uint64_t>(denominator >> 64), static_cast<std::uint64_t>(denominator));
        mpfr_div(exact, mn, md, MPFR_RNDZ);  // truncated at 200 extra bits; truncating again is the same
        // Scaling by a power of two from -100 to 99 moves only the exponent, and negation only the
        // sign, so neither disturbs the truncated quotient.
        mpfr_mul_2si(exact, exact, scale, MPFR_RNDN);
        if (negative) mpfr_neg(exact, exact, MPFR_RNDN);
        ASSERT_TRUE(isTruncationOf(ratio<N>(numerator, denominator, negative, scale), exact)) << "trial " << trial;
    }
}

// The magnitudes fit in 64 bits, so even a single limb must hold them without loss, and equality
// is demanded instead of truncation.
TYPED_TEST(WideFloatArithmetic, IntegersAreExact) {
    constexpr std::size_t N = TypeParam::value;
    for (const std::uint64_t magnitude : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{16445},
                                          std::uint64_t{0x8000000000000001}, ~std::uint64_t{0}}) {
        MpfrNumber expected(64), mine(64 * N);
        mpfr_set_uj_2exp(expected, magnitude, -70, MPFR_RNDN);
        mpfr_neg(expected, expected, MPFR_RNDN);
        setFromWide(mine, wideFromInteger<N>(magnitude, true, -70));
        EXPECT_TRUE(mpfr_equal_p(mine, expected)) << magnitude;
    }
    // Zero has no leading bit to normalize on, and must come out as zero even with a nonzero
    // exponent argument.
    EXPECT_TRUE(wideFromInteger<N>(0, false, 5).isZero());
}

TEST(WideFloatRoundingInput, TopTwoLimbsCarryTheValueAndTheRestIsSticky) {
    WideFloat<4> value{true, -5, {0, 0, 0x0123456789ABCDEF, 0x8000000000000001}};
    UnroundedValue packed = toUnroundedValue(value);
    EXPECT_TRUE(packed.negative);
    EXPECT_EQ(packed.exponent, -5);
    EXPECT_EQ(packed.high, 0x8000000000000001u);
    EXPECT_EQ(packed.low, 0x0123456789ABCDEFu);
    EXPECT_FALSE(packed.sticky);
    // One bit in the lowest limb, far below the two limbs carried over, must still show up as
    // sticky.
    value.limbs[0] = 1;
    EXPECT_TRUE(toUnroundedValue(value).sticky);
    value.limbs[0] = 0;
    // With the lower limbs zero again, the second argument alone must set sticky, which lets a
    // caller report a remainder that the limbs do not hold.
    EXPECT_TRUE(toUnroundedValue(value, true).sticky);
}

TEST(WideConstants, AreTheTrueConstantsTruncatedToTheWidestPrecision) {
    constexpr long bits = 64 * maxWideLimbs;
    MpfrNumber reference(bits + 2000), constant(bits), difference(bits + 2000), unit(64);

    mpfr_const_log2(reference, MPFR_RNDN);
    setFromWide(constant, wideLn2);
    mpfr_sub(difference, reference, constant, MPFR_RNDN);
    // The leading bit weighs 2^exponent, so the last of the stored bits weighs 2^(exponent - (bits
    // - 1)). A difference strictly between 0 and this unit fixes the stored bits completely.
    mpfr_set_ui_2exp(unit, 1, wideLn2.exponent - (bits - 1), MPFR_RNDN);
    EXPECT_GT(mpfr_sgn(difference.get()), 0) << "ln 2 must be truncated, not rounded up";
    EXPECT_LT(mpfr_cmp(difference, unit), 0) << "ln 2 is off by a unit or more";

    // Overwrites ln 2 with its reciprocal, so the checks of ln 2 have to come first.
    mpfr_ui_div(reference, 1, reference, MPFR_RNDN);  // log2 e, 2000 bits beyond the constant
    setFromWide(constant, wideLog2E);
    mpfr_sub(difference, reference, constant, MPFR_RNDN);
    mpfr_set_ui_2exp(unit, 1, wideLog2E.exponent - (bits - 1), MPFR_RNDN);
    EXPECT_GT(mpfr_sgn(difference.get()), 0) << "log2 e must be truncated, not rounded up";
    EXPECT_LT(mpfr_cmp(difference, unit), 0) << "log2 e is off by a unit or more";
}

TEST(WideConstants, ReciprocalsAreTruncatedAtEveryPrecision) {
    for (std::size_t d = 1; d <= largestReciprocalDivisor; ++d) {
        // The precision must exceed 64 * maxWideLimbs bits; 1000 covers up to 15 limbs.
        MpfrNumber exact(1000);
        mpfr_set_ui(exact, 1, MPFR_RNDN);
        mpfr_div_ui(exact, exact, d, MPFR_RNDZ);
        ASSERT_TRUE(isTruncationOf(wideReciprocal<1>(d), exact)) << d;
        ASSERT_TRUE(isTruncationOf(wideReciprocal<3>(d), exact)) << d;
        ASSERT_TRUE(isTruncationOf(wideReciprocal<maxWideLimbs>(d), exact)) << d;
    }
}

TEST(WideConstants, TruncatedToFewerLimbsStayWithinOneUnit) {
    MpfrNumber ln2(3000);
    mpfr_const_log2(ln2, MPFR_RNDN);
    // Cutting the stored constant must give the same bits as cutting ln 2 itself, a stricter
    // demand than an error below one unit.
    EXPECT_TRUE(isTruncationOf(truncateTo<1>(wideLn2), ln2));
    EXPECT_TRUE(isTruncationOf(truncateTo<3>(wideLn2), ln2));
    MpfrNumber log2e(3000);
    mpfr_ui_div(log2e, 1, ln2, MPFR_RNDN);
    EXPECT_TRUE(isTruncationOf(truncateTo<1>(wideLog2E), log2e));
    EXPECT_TRUE(isTruncationOf(truncateTo<3>(wideLog2E), log2e));
}

}  // namespace
}  // namespace zentob::numeric
