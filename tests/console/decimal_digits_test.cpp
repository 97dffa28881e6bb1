// The digits of a real field against the general extended arithmetic they
// stand for, bit for bit: every ratio and error of every row a session of all
// choices and operands writes, random doubles of every magnitude, and the
// doubles around every power of ten.
#include "console/decimal_digits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "approx/every_target_operand.hpp"
#include "approx/mediant_walk.hpp"
#include "approx/target_values.hpp"

namespace zentob::console {
namespace {

::testing::AssertionResult sameDigits(double value) {
    const ScaledDecimal general = decimalDigits18General(value);
    const ScaledDecimal fast = decimalDigits18(value);
    if (general == fast) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << value << std::defaultfloat << ": general "
                                         << general.digits << " e" << general.exponent << ", fast " << fast.digits
                                         << " e" << fast.exponent;
}

TEST(DecimalDigits, EveryRowOfEverySearchHasTheGeneralDigits) {
    long rows = 0;
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        approx::walkMediantsFast(
            approx::computeTarget(each.kind(), each.operand), [&](const approx::TableRowValues& row) {
                ASSERT_TRUE(sameDigits(row.ratio));
                ASSERT_TRUE(sameDigits(row.signedError));
                // The fast path alone finds them, but for zero.
                ScaledDecimal decimal;
                ASSERT_EQ(decimalDigits18Fast(row.ratio, decimal), row.ratio != 0.0) << row.ratio;
                ASSERT_EQ(decimalDigits18Fast(row.signedError, decimal), row.signedError != 0.0) << row.signedError;
                ++rows;
            });
    }
    EXPECT_EQ(rows, 51276);
}

TEST(DecimalDigits, RandomDoublesHaveTheGeneralDigits) {
    std::mt19937_64 random(4242);
    for (int i = 0; i < 1'000'000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            ASSERT_TRUE(sameDigits(value));
        }
    }
    // Magnitudes a table shows, more densely.
    for (int i = 0; i < 300'000; ++i) {
        const double value = std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52, int(random() % 140) - 70);
        ASSERT_TRUE(sameDigits(value));
    }
}

TEST(DecimalDigits, DoublesAroundThePowersOfTenHaveTheGeneralDigits) {
    for (int k = -324; k <= 308; ++k) {
        const double power = std::pow(10.0, k);
        double below = power;
        double above = power;
        for (int step = 0; step < 4; ++step) {
            ASSERT_TRUE(sameDigits(below));
            ASSERT_TRUE(sameDigits(above));
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
        }
    }
    for (const double value : {0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp1023, 1e17, 1e18, 999999999999999999.0}) {
        ASSERT_TRUE(sameDigits(value));
    }
}

// The order of magnitude comes from a table by binary exponent: both ends of
// every exponent's range, the exact powers of ten on either side.
TEST(DecimalDigits, BothEndsOfEveryBinaryExponentHaveTheGeneralDigits) {
    for (int e = -1074; e <= 1023; ++e) {
        const double lowest = std::ldexp(1.0, e);
        const double highest = e < -1022 ? lowest : std::nextafter(std::ldexp(1.0, e + 1), 0.0);
        ASSERT_TRUE(sameDigits(lowest));
        ASSERT_TRUE(sameDigits(highest));
        ASSERT_TRUE(sameDigits(-lowest));
    }
    double exactPower = 1.0;
    for (int k = 0; k <= 22; ++k, exactPower *= 10.0) {
        ASSERT_TRUE(sameDigits(exactPower));
        ASSERT_TRUE(sameDigits(std::nextafter(exactPower, 0.0)));
        ASSERT_TRUE(sameDigits(std::nextafter(exactPower, HUGE_VAL)));
    }
}

// The characters of 18-digit integers against the C library's: every count
// of digits, runs of nines and zeros on either side of each power of ten,
// random values of every length. Both ways of writing the 16 digits after the
// leading pair: the one the program uses on this processor (the fast path
// where SSE2 is at hand), and the general one that processors without it use.
TEST(DecimalDigits, EighteenDigitCharactersAreThoseOfTheCLibrary) {
    std::vector<std::uint64_t> values{0, eighteenDigitLimit - 1};
    std::uint64_t power = 1;
    for (int k = 0; k < significantDigits; ++k, power *= 10) {
        for (std::uint64_t digit = 1; digit <= 9; ++digit) {
            values.push_back(digit * power);
            values.push_back(digit * power - 1);
            values.push_back(digit * power + 1);
        }
    }
    std::mt19937_64 random(1818);
    for (int i = 0; i < 1'000'000; ++i) {
        std::uint64_t limit = 10;
        for (std::uint64_t digits = random() % significantDigits; digits > 0; --digits) limit *= 10;
        values.push_back(random() % limit);
    }
    using Writer = void (*)(std::uint64_t, char*);
    const Writer general = [](std::uint64_t value, char* out) {
        const LeadingPairSplit split = splitLeadingPair(value);
        writeTwoDigits(split.leadingPair, out);
        writeSixteenDigitsGeneral(split.fraction, out + 2);
    };
    for (const Writer write : {Writer{writeEighteenDigits}, general}) {
        for (const std::uint64_t value : values) {
            char expected[significantDigits + 1];
            std::snprintf(expected, sizeof expected, "%018llu", static_cast<unsigned long long>(value));
            char written[significantDigits];
            write(value, written);
            ASSERT_EQ(std::string(written, significantDigits), std::string(expected)) << value;
        }
    }
}

}  // namespace
}  // namespace zentob::console
