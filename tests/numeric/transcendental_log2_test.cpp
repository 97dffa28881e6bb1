// log2 against MPFR's correctly rounded mpfr_log2 at 64 bits.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numeric/transcendental_evaluation.hpp"
#include "transcendental_arguments.hpp"
#include "transcendental_reference.hpp"

namespace zentob::numeric {
namespace {

using testing::describe;
using testing::normalExtended;
using testing::referenceLog2;

constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
// Exponent field all ones with the top two significand bits set, and the sign bit set too. This is
// the answer for invalid arguments, whereas a NaN argument keeps its own sign and payload.
constexpr Extended defaultNaNBits{0xFFFF, 0xC000000000000000};
constexpr Extended minusInfinityBits{0xFFFF, integerBit};
constexpr Extended plusInfinityBits{0x7FFF, integerBit};

TEST(Log2, SpecialArguments) {
    struct Case {
        const char* what;
        Extended argument;
        Extended expected;
    };
    // A zero of either sign gives minus infinity, while any nonzero negative value is invalid.
    // Quieting sets bit 62 and leaves the rest, so 0x8000000000000001 becomes 0xC000000000000001.
    // The last three rows have a nonzero exponent field but a clear integer bit, which makes the
    // encoding invalid.
    const Case cases[] = {
        {"+0", {0x0000, 0}, minusInfinityBits},
        {"-0", {0x8000, 0}, minusInfinityBits},
        {"+infinity", plusInfinityBits, plusInfinityBits},
        {"-infinity", minusInfinityBits, defaultNaNBits},
        {"-1", {0xBFFF, integerBit}, defaultNaNBits},
        {"-smallest denormal", {0x8000, 1}, defaultNaNBits},
        {"quiet NaN", {0x7FFF, 0xC000000000000001}, {0x7FFF, 0xC000000000000001}},
        {"negative quiet NaN", {0xFFFF, 0xC000000000000002}, {0xFFFF, 0xC000000000000002}},
        {"signalling NaN, quieted", {0x7FFF, 0x8000000000000001}, {0x7FFF, 0xC000000000000001}},
        {"default NaN", defaultNaNBits, defaultNaNBits},
        {"unnormal", {0x3FFF, 0x4000000000000000}, defaultNaNBits},
        {"pseudo-infinity", {0x7FFF, 0}, defaultNaNBits},
        {"pseudo-zero", {0x3FFF, 0}, defaultNaNBits},
    };
    for (const auto& c : cases) EXPECT_EQ(log2OnLadder(c.argument), c.expected) << c.what;
}

TEST(Log2, PowersOfTwoGiveExactIntegers) {
    // Every power of two in the format, from the smallest denormal up.
    for (int power = -16445; power <= 16383; ++power) {
        // Below 2^-16382 the exponent field stays 0 and the position of the single bit carries the
        // power: -16445 sets bit 0 and -16383 sets bit 62.
        const Extended x = power >= -16382 ? normalExtended(integerBit, power)
                                           : Extended{0, std::uint64_t{1} << (power + 16445)};
        const Extended result = log2OnLadder(x);
        ASSERT_EQ(result, referenceLog2(x)) << power;
        // Unlike the check above, this one does not depend on MPFR: the logarithm must be the
        // integer itself, bit for bit.
        ASSERT_EQ(result, fromInt32(power)) << power;
    }
}

TEST(Log2, PseudoDenormalIsReadAsItsValue) {
    // Exponent field 0 with the integer bit set: the value 1.5 * 2^-16382.
    const Extended pseudo{0, 0xC000000000000000};
    // Exponent fields 0 and 1 share the same scale, so the normal number with this significand and
    // exponent -16382 has the same value and serves as the reference argument.
    EXPECT_EQ(log2OnLadder(pseudo), referenceLog2(normalExtended(0xC000000000000000, -16382)));
}

TEST(Log2, OfTheProgramsPiIsTheStoredLogarithm) {
    const Extended pi = normalExtended(0xC90FDAA22168C235, 1);
    const Extended expected = normalExtended(0xD36439A4C6EFBAD9, 0);
    // Checks the constant against MPFR first, so a mistyped expected value is told apart from an
    // error in the ladder.
    EXPECT_EQ(referenceLog2(pi), expected);
    EXPECT_EQ(log2OnLadder(pi), expected) << describe(log2OnLadder(pi));
}

TEST(Log2, NeighboursOfOneKeepFullRelativeAccuracy) {
    for (std::uint64_t units = 1; units <= 2000; ++units) {
        const Extended above = normalExtended(integerBit + units, 0);
        // Spacing halves below 1: above is 1 + units * 2^-63, but below is 1 - units * 2^-64. For
        // units = 1 the significand is all ones.
        const Extended below = normalExtended(~std::uint64_t{0} - (units - 1), -1);
        ASSERT_EQ(log2OnLadder(above), referenceLog2(above)) << describe(above);
        ASSERT_EQ(log2OnLadder(below), referenceLog2(below)) << describe(below);
    }
}

TEST(Log2, AgreesWithMpfrOnARandomSampleOfTheWholeDomain) {
    // The fixed seed makes a failure repeatable. The generator cycles through six cases, so 150000
    // arguments give 25000 to each.
    std::mt19937_64 random(41);
    for (const Extended x : testing::log2Arguments(random, 150000)) {
        ASSERT_EQ(log2OnLadder(x), referenceLog2(x)) << describe(x) << " gave " << describe(log2OnLadder(x)) << ", MPFR "
                                             << describe(referenceLog2(x));
    }
}

}  // namespace
}  // namespace zentob::numeric
