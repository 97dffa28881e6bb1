// The precision ladder: when the first precision leaves the rounding undecided
// the next one must take over and still give MPFR's result. A first rung of a
// single limb (64 bits, less than the 64-bit result plus its error bound) is
// undecided almost always, so every such argument goes through the fallback.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "numeric/transcendental_evaluation.hpp"
#include "transcendental_arguments.hpp"
#include "transcendental_reference.hpp"

namespace zentob::numeric {
namespace {

using testing::describe;

struct LadderUse {
    int first = 0;
    int fallback = 0;
};

template <typename Evaluate, typename Reference>
LadderUse checkLadder(const std::vector<Extended>& arguments, std::size_t firstRung, Evaluate evaluate,
                      Reference reference) {
    LadderUse use;
    for (const Extended x : arguments) {
        const TracedResult result = evaluate(x);
        EXPECT_TRUE(result.decided) << describe(x);
        EXPECT_EQ(result.value, reference(x)) << describe(x) << " with " << result.limbsUsed << " limbs";
        if (result.limbsUsed == firstRung) ++use.first;
        if (result.limbsUsed > firstRung) ++use.fallback;
    }
    return use;
}

TEST(PrecisionLadder, Log2FallsBackFromOneLimbToThreeAndStaysCorrect) {
    std::mt19937_64 random(61);
    const auto arguments = testing::log2Arguments(random, 3000);
    const LadderUse use = checkLadder(
        arguments, 1, [](Extended x) { return log2Traced<1, 3>(x); }, testing::referenceLog2);
    EXPECT_GT(use.fallback, static_cast<int>(arguments.size()) / 2);
}

TEST(PrecisionLadder, Exp2Minus1FallsBackFromOneLimbToThreeAndStaysCorrect) {
    std::mt19937_64 random(62);
    const auto arguments = testing::exp2Minus1Arguments(random, 3000);
    const LadderUse use = checkLadder(
        arguments, 1, [](Extended x) { return exp2Minus1Traced<1, 3>(x); }, testing::referenceExp2Minus1);
    EXPECT_GT(use.fallback, static_cast<int>(arguments.size()) / 2);
}

TEST(PrecisionLadder, TheLastRungStillUndecidedIsReportedAsSuch) {
    // With one limb only, most arguments stay undecided; the answer is then the
    // nearest rounding of an approximation within kernelErrorUlps units of the
    // last place, which at one limb is the last place of the result itself.
    std::mt19937_64 random(63);
    int undecided = 0;
    for (const Extended x : testing::exp2Minus1Arguments(random, 500)) {
        const TracedResult result = exp2Minus1Traced<1>(x);
        if (result.decided) {
            EXPECT_EQ(result.value, testing::referenceExp2Minus1(x)) << describe(x);
            continue;
        }
        ++undecided;
        const Extended exact = testing::referenceExp2Minus1(x);
        const auto distance = result.value.significand > exact.significand
                                  ? result.value.significand - exact.significand
                                  : exact.significand - result.value.significand;
        if (result.value.signExponent == exact.signExponent) {
            EXPECT_LE(distance, kernelErrorUlps + 1) << describe(x);
        }
    }
    EXPECT_GT(undecided, 400);
}

TEST(PrecisionLadder, TheProgramsLadderRarelyNeedsItsFallback) {
    // Measured, not required: how often 128 bits leave the rounding undecided.
    std::mt19937_64 random(64);
    const auto logArguments = testing::log2Arguments(random, 20000);
    const auto expArguments = testing::exp2Minus1Arguments(random, 20000);
    const LadderUse logUse = checkLadder(
        logArguments, firstLimbs, [](Extended x) { return log2Traced<firstLimbs, fallbackLimbs>(x); },
        testing::referenceLog2);
    const LadderUse expUse = checkLadder(
        expArguments, firstLimbs, [](Extended x) { return exp2Minus1Traced<firstLimbs, fallbackLimbs>(x); },
        testing::referenceExp2Minus1);
    RecordProperty("log2Fallbacks", std::to_string(logUse.fallback));
    RecordProperty("exp2Minus1Fallbacks", std::to_string(expUse.fallback));
}

}  // namespace
}  // namespace zentob::numeric
