// The walk's measure of a candidate against the general extended arithmetic it
// stands for, bit for bit: at every step of every search the menu can ask for,
// and for random candidates, targets and best errors.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "approx/every_target_operand.hpp"
#include "approx/mediant_walk.hpp"
#include "approx/target_values.hpp"

namespace zentob::approx {
namespace {

// The figures as the walk takes them for this target: figuresFast with the
// shapes the walk chooses for it.
CandidateFigures shippedFigures(const CandidateMeasure& measure, std::int32_t n, std::int32_t d, const BestError& best) {
    return measure.everyQuotientClose() ? measure.figuresFast<true>(n, d, best) : measure.figuresFast<false>(n, d, best);
}

// The side and the verdict always; the two reals where they make a row.
::testing::AssertionResult sameFigures(const CandidateFigures& expected, const CandidateFigures& actual) {
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    const bool sameReals = !expected.beatsBest || (bits(expected.ratio) == bits(actual.ratio) &&
                                                   bits(expected.signedError) == bits(actual.signedError));
    if (expected.beatsBest == actual.beatsBest && expected.above == actual.above && sameReals) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "general " << expected.ratio << " " << expected.signedError << " "
                                         << expected.beatsBest << expected.above << ", measured " << actual.ratio
                                         << " " << actual.signedError << " " << actual.beatsBest << actual.above;
}

TEST(CandidateMeasure, EveryStepOfEverySearchIsMeasuredAsTheGeneralArithmeticDoes) {
    long steps = 0;
    long rows = 0;
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        const double target = computeTarget(each.kind(), each.operand);  // the square roots of -9 to -1: not a number
        const CandidateMeasure measure(target);
        SCOPED_TRACE(::testing::Message() << each);
        // The best error each step is measured against is the walk's own,
        // with the far bound the walk keeps.
        walkMediantsFast(
            target, [&](const TableRowValues&) { ++rows; },
            [&](const Fraction& candidate, const BestError& best) {
                const std::int32_t n = candidate.numerator;
                const std::int32_t d = candidate.denominator;
                const CandidateFigures general = figuresGeneral(n, d, measure.target(), best);
                ASSERT_TRUE(sameFigures(general, shippedFigures(measure, n, d, best))) << n << "/" << d;
                if (n >= 0) {
                    ASSERT_TRUE(sameFigures(general, measure.figuresFast<false>(n, d, best))) << n << "/" << d;
                }
                ++steps;
            });
    }
    // The searches as a session of every choice and operand holds them.
    EXPECT_EQ(rows, 51276);
    EXPECT_EQ(steps, 100447);
}

TEST(CandidateMeasure, RandomCandidatesTargetsAndBestErrors) {
    std::mt19937_64 random(1123);
    for (int i = 0; i < 300000; ++i) {
        const auto denominator = static_cast<std::int32_t>(random() % 0x7FFF'FFFF) + 1;
        // Zero (the start of a walk from 0) one time in eleven.
        const auto numerator = i % 11 == 0 ? 0 : static_cast<std::int32_t>(random() % 0x8000'0000);
        const double exact = static_cast<double>(numerator) / denominator;
        // Near the quotient (as in a walk), or anywhere from 2^-100 to 2^100,
        // within and beyond the 2^63 between the quotient's scale and the target's.
        double target = i % 2 == 0 ? exact * (1 + std::ldexp(static_cast<double>(random() % 2001) - 1000, -60))
                                   : std::ldexp(1.0 + static_cast<double>(random() % 1000) / 1000, int(random() % 201) - 100);
        if (i % 7 == 0) target = exact;  // zero difference, or the rounding of the quotient alone
        if (!(target > 0)) target = 0x1p-1074 * static_cast<double>(random() % 3);  // zero and subnormals
        const double bestValue = i % 3 == 0 ? 0.999 : std::ldexp(1.0 + static_cast<double>(random() % 8) / 8, -int(random() % 64));
        const CandidateMeasure measure(target);
        const BestError best = measure.bestError(bestValue);
        const CandidateFigures general = figuresGeneral(numerator, denominator, measure.target(), best);
        ASSERT_TRUE(sameFigures(general, shippedFigures(measure, numerator, denominator, best)))
            << numerator << "/" << denominator << " target " << target << " best " << bestValue;
        ASSERT_TRUE(sameFigures(general, measure.figuresFast<false>(numerator, denominator, best)))
            << numerator << "/" << denominator << " target " << target << " best " << bestValue;
    }
}

// Whenever the far test decides, the general arithmetic finds the error not
// below the best and the candidate on the same side.
::testing::AssertionResult farVerdictHolds(const CandidateMeasure& measure, std::int32_t n, std::int32_t d,
                                           const BestError& best) {
    const FarVerdict far = measure.farFromBest(n, d, best);
    if (!far.decided()) return ::testing::AssertionSuccess();
    const CandidateFigures general = figuresGeneral(n, d, measure.target(), best);
    if (!general.beatsBest && general.above == far.above()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "far test decided " << far.above() << ", general " << general.beatsBest
                                         << general.above;
}

TEST(CandidateMeasure, TheFarTestDecidesOnlyWhatTheGeneralArithmeticFinds) {
    // Every step of every search; most steps that make no row are decided there.
    long decided = 0;
    long stepsWithoutRow = 0;
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        const double target = computeTarget(each.kind(), each.operand);
        const CandidateMeasure measure(target);
        if (!measure.farTestApplies()) continue;
        walkMediantsFast(
            target, [](const TableRowValues&) {},
            [&](const Fraction& candidate, const BestError& best) {
                const std::int32_t n = candidate.numerator;
                const std::int32_t d = candidate.denominator;
                if (n < 0) return;
                ASSERT_TRUE(farVerdictHolds(measure, n, d, best)) << n << "/" << d << " target " << target;
                if (!figuresGeneral(n, d, measure.target(), best).beatsBest) ++stepsWithoutRow;
                if (measure.farFromBest(n, d, best).decided()) ++decided;
            });
    }
    EXPECT_GT(decided, stepsWithoutRow * 9 / 10);

    // Best errors just below, at and just above a candidate's error, and errors
    // near the precision of the quotient, where the test must stay undecided.
    std::mt19937_64 random(2024);
    for (int i = 0; i < 200000; ++i) {
        const auto denominator = static_cast<std::int32_t>(random() % 0x7FFF'FFFF) + 1;
        const auto numerator = static_cast<std::int32_t>(random() % 0x7FFF'FFFF) + 1;
        const double exact = static_cast<double>(numerator) / denominator;
        const double target = exact * (1 + std::ldexp(static_cast<double>(random() % 2001) - 1000, -int(random() % 60) - 10));
        if (!(target >= 0x1p-500 && target <= 0x1p500)) continue;
        const CandidateMeasure measure(target);
        const double error =
            std::fabs(figuresGeneral(numerator, denominator, measure.target(), measure.bestError(0.999)).signedError);
        if (!(error >= 0x1p-63 && error < 0.999)) continue;
        const double bestValue = std::ldexp(error, 0) * (1 + std::ldexp(static_cast<double>(random() % 17) - 8, -int(random() % 60) - 1));
        if (!(bestValue >= 0x1p-63 && bestValue <= 0.999)) continue;
        const BestError best = measure.bestError(bestValue);
        ASSERT_TRUE(farVerdictHolds(measure, numerator, denominator, best))
            << numerator << "/" << denominator << " target " << target << " best " << bestValue;
        ASSERT_TRUE(sameFigures(figuresGeneral(numerator, denominator, measure.target(), best),
                                shippedFigures(measure, numerator, denominator, best)))
            << numerator << "/" << denominator << " target " << target << " best " << bestValue;
    }
}

TEST(CandidateMeasure, AnErrorEqualToTheBestDoesNotBeatIt) {
    // 1/2 - 0.25 is exactly 0.25.
    const CandidateMeasure measure(0.25);
    EXPECT_FALSE(shippedFigures(measure, 1, 2, measure.bestError(0.25)).beatsBest);
    EXPECT_TRUE(shippedFigures(measure, 1, 2, measure.bestError(std::nextafter(0.25, 1.0))).beatsBest);
    const CandidateMeasure half(0.5);
    EXPECT_TRUE(shippedFigures(half, 1, 2, half.bestError(0.25)).beatsBest);  // zero beats any best error
    // The same at a walk's start from 0: 0/1 against the target 0.25.
    EXPECT_FALSE(shippedFigures(measure, 0, 1, measure.bestError(0.25)).beatsBest);
    EXPECT_TRUE(shippedFigures(measure, 0, 1, measure.bestError(std::nextafter(0.25, 1.0))).beatsBest);
}

}  // namespace
}  // namespace zentob::approx
