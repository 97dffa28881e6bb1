// exp2Minus1 against MPFR's correctly rounded mpfr_exp2m1 at 64 bits, in the
// extended exponent range with denormals.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "approx/every_target_operand.hpp"
#include "numeric/transcendental_evaluation.hpp"
#include "transcendental_arguments.hpp"
#include "transcendental_reference.hpp"

namespace zentob::numeric {
namespace {

using testing::describe;
using testing::denormalExtended;
using testing::MpfrNumber;
using testing::normalExtended;
using testing::referenceExp2Minus1;

constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
constexpr Extended defaultNaNBits{0xFFFF, 0xC000000000000000};

TEST(Exp2Minus1, ZerosComeBackAsTheyAre) {
    EXPECT_EQ(exp2Minus1OnLadder(Extended{0x0000, 0}), (Extended{0x0000, 0}));
    EXPECT_EQ(exp2Minus1OnLadder(Extended{0x8000, 0}), (Extended{0x8000, 0}));
}

TEST(Exp2Minus1, ArgumentsOutsideZeroToOneHalfGiveTheDefaultNaN) {
    const Extended outside[] = {
        normalExtended(integerBit + 1, -1),         // the next value above 0.5
        normalExtended(integerBit, 0),              // 1
        Extended{0x8000, 1},                        // the negative smallest denormal
        Extended{0xBFFD, integerBit},               // -0.25
        Extended{0x7FFF, integerBit},               // +infinity
        Extended{0x3FFD, 0x4000000000000000},       // an unnormal
        Extended{0x3FFD, 0},                        // a pseudo-zero
    };
    for (const Extended x : outside) EXPECT_EQ(exp2Minus1OnLadder(x), defaultNaNBits) << describe(x);
    // A NaN comes back quieted, as from every operation.
    EXPECT_EQ(exp2Minus1OnLadder(Extended{0x7FFF, 0xC000000000000001}), (Extended{0x7FFF, 0xC000000000000001}));
    EXPECT_EQ(exp2Minus1OnLadder(Extended{0xFFFF, 0x8000000000000005}), (Extended{0xFFFF, 0xC000000000000005}));
}

TEST(Exp2Minus1, EndsOfTheDomainAndOfTheDenormals) {
    const Extended boundaries[] = {
        normalExtended(integerBit, -1),             // 0.5: sqrt 2 - 1
        normalExtended(~std::uint64_t{0}, -2),      // just below 0.5
        denormalExtended(1),                        // smallest denormal: rounds up to itself
        denormalExtended(2),
        denormalExtended(3),
        denormalExtended(~std::uint64_t{0}),        // largest denormal
        normalExtended(integerBit, -16382),         // smallest normal
        normalExtended(0xB8AA3B295C17F0BC, -16382), // about 2^-16382 / ln 2: result near the smallest normal
        normalExtended(integerBit, -64),
        normalExtended(integerBit, -65),
    };
    for (const Extended x : boundaries) EXPECT_EQ(exp2Minus1OnLadder(x), referenceExp2Minus1(x)) << describe(x);
}

TEST(Exp2Minus1, EveryDenormalPowerOfTwo) {
    for (int bit = 0; bit < 63; ++bit) {
        const Extended x = denormalExtended(std::uint64_t{1} << bit);
        ASSERT_EQ(exp2Minus1OnLadder(x), referenceExp2Minus1(x)) << describe(x);
    }
}

TEST(Exp2Minus1, AgreesWithMpfrOnARandomSampleOfTheDomain) {
    std::mt19937_64 random(51);
    for (const Extended x : testing::exp2Minus1Arguments(random, 150000)) {
        ASSERT_EQ(exp2Minus1OnLadder(x), referenceExp2Minus1(x)) << describe(x) << " gave " << describe(exp2Minus1OnLadder(x))
                                                         << ", MPFR " << describe(referenceExp2Minus1(x));
    }
}

// Every half fraction f/2 that powers of pi and of e reach for operands -9 to
// 99, formed by MPFR alone at 64 bits: y = L * |n| (L = log2 pi rounded) or
// y = n * log2e, k = floor(y), f = y - k exactly.
std::vector<Extended> argumentsReachedByThePowers() {
    std::vector<Extended> arguments;
    MpfrNumber pi(64), log2e(64), logOfPi(64), y(64), whole(64), fraction(64);
    testing::setFromExtended(pi, normalExtended(0xC90FDAA22168C235, 1));
    testing::setFromExtended(log2e, normalExtended(0xB8AA3B295C17F0BC, 0));
    mpfr_log2(logOfPi, pi, MPFR_RNDN);
    for (const std::int32_t n : zentob::testing::everyFieldOperand()) {
        if (n == 0) continue;
        for (const bool ofPi : {true, false}) {
            if (ofPi) {
                mpfr_mul_si(y, logOfPi, n < 0 ? -n : n, MPFR_RNDN);
            } else {
                mpfr_mul_si(y, log2e, n, MPFR_RNDN);
            }
            mpfr_floor(whole, y);
            if (mpfr_sub(fraction, y, whole, MPFR_RNDN) != 0) throw std::string("f = y - k must be exact");
            mpfr_div_2ui(fraction, fraction, 1, MPFR_RNDN);
            arguments.push_back(testing::extendedFrom(fraction));
        }
    }
    return arguments;
}

TEST(Exp2Minus1, EveryArgumentThePowersOfPiAndEReach) {
    const std::vector<Extended> arguments = argumentsReachedByThePowers();
    ASSERT_EQ(arguments.size(), 2u * 108u);
    for (const Extended x : arguments) {
        ASSERT_EQ(exp2Minus1OnLadder(x), referenceExp2Minus1(x)) << describe(x);
    }
}

}  // namespace
}  // namespace zentob::numeric
