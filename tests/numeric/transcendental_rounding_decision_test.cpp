// The rounding decision on crafted approximations: decided exactly when no
// value within the error bound rounds differently, and then to MPFR's nearest
// extended value, at the 64th bit of normal results and at the coarser place of
// denormal ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>

#include "numeric/rounding_decision.hpp"
#include "transcendental_reference.hpp"

namespace zentob::numeric {
namespace {

using testing::MpfrNumber;

constexpr std::uint64_t errorUnits = 64;

// MPFR's rounding of the exact value of `value` to the extended format.
template <std::size_t N>
Extended nearestExtended(const WideFloat<N>& value) {
    MpfrNumber exact(64 * N), rounded(64);
    testing::setFromWide(exact, value);
    int direction = mpfr_set(rounded, exact, MPFR_RNDN);
    // Narrowed only now: MPFR wants its inputs inside the current range. Both
    // steps below take the direction of the first rounding into account.
    const testing::ExtendedExponentRange range;
    direction = mpfr_check_range(rounded, direction, MPFR_RNDN);
    mpfr_subnormalize(rounded, direction, MPFR_RNDN);
    return testing::extendedFrom(rounded);
}

// A 3-limb value whose top 64 bits are `top`, with `below` in the next limb
// and `lowest` in the last (units of the last place).
WideFloat<3> craft(std::uint64_t top, std::uint64_t below, std::uint64_t lowest, std::int32_t exponent) {
    return WideFloat<3>{false, exponent, {lowest, below, top}};
}

constexpr std::uint64_t half = std::uint64_t{1} << 63;

struct NearMidpoint {
    const char* what;
    std::uint64_t top;
    std::uint64_t below;
    std::uint64_t lowest;
    bool decided;
};

TEST(RoundingDecision, IsUndecidedExactlyWhenTheBoundReachesAMidpoint) {
    // The midpoint between two extended neighbours lies at below = 2^63, lowest = 0.
    const NearMidpoint cases[] = {
        {"just above, outside the bound", 0x9000000000000001, half, errorUnits + 1, true},
        {"just above, the bound touches it (odd: tie goes up)", 0x9000000000000001, half, errorUnits, true},
        {"just above, the bound touches it (even: tie goes down)", 0x9000000000000002, half, errorUnits, false},
        {"just above, within the bound", 0x9000000000000001, half, 1, false},
        {"on it", 0x9000000000000001, half, 0, false},
        {"just below, within the bound", 0x9000000000000001, half - 1, ~std::uint64_t{0} - 5, false},
        {"just below, outside the bound", 0x9000000000000001, half - 1, ~std::uint64_t{0} - errorUnits, true},
        {"far from it", 0x9000000000000001, 0x1234, 0, true},
    };
    for (const auto& c : cases) {
        const WideFloat<3> approximation = craft(c.top, c.below, c.lowest, 5);
        const std::optional<Extended> rounded = roundIfDecided(approximation, errorUnits);
        ASSERT_EQ(rounded.has_value(), c.decided) << c.what;
        if (rounded) {
            EXPECT_EQ(*rounded, nearestExtended(approximation)) << c.what;
        }
    }
}

TEST(RoundingDecision, DecidesDenormalResultsAtTheirOwnRoundingPlace) {
    // 2^-16440 has 5 bits above the smallest denormal 2^-16445, so it rounds at
    // bit 58 of its top limb: a midpoint there means nothing to a normal result.
    const std::int32_t exponent = -16440;
    const std::uint64_t denormalMidpoint = 0xA600000000000000;  // 1.010011 * 2^-16440: 41.5 units
    const WideFloat<3> onMidpointOfDenormals = craft(denormalMidpoint, 0, 3, exponent);
    EXPECT_FALSE(roundIfDecided(onMidpointOfDenormals, errorUnits).has_value());

    const WideFloat<3> aboveIt = craft(denormalMidpoint, 0, errorUnits + 1, exponent);
    const std::optional<Extended> up = roundIfDecided(aboveIt, errorUnits);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(*up, nearestExtended(aboveIt));
    EXPECT_EQ(up->signExponent, 0);
    EXPECT_EQ(up->significand, 42u);

    const WideFloat<3> belowIt = craft(denormalMidpoint - 1, ~std::uint64_t{0}, ~std::uint64_t{0} - errorUnits, exponent);
    const std::optional<Extended> down = roundIfDecided(belowIt, errorUnits);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(*down, nearestExtended(belowIt));
    EXPECT_EQ(down->significand, 41u);
}

TEST(RoundingDecision, RaisingPastAPowerOfTwoRoundsToIt) {
    const WideFloat<3> justBelow = craft(~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0} - 3, 7);
    const std::optional<Extended> rounded = roundIfDecided(justBelow, errorUnits);
    ASSERT_TRUE(rounded.has_value());
    EXPECT_EQ(*rounded, nearestExtended(justBelow));
    EXPECT_EQ(*rounded, (Extended{16383 + 8, half}));
}

TEST(RoundingDecision, AgreesWithMpfrOnRandomValuesOfEverySize) {
    std::mt19937_64 random(31);
    for (int trial = 0; trial < 20000; ++trial) {
        WideFloat<3> value{random() % 2 == 0, static_cast<std::int32_t>(random() % (16383 + 16450 + 1)) - 16450,
                           {random(), random(), random() | half}};
        const std::optional<Extended> rounded = roundIfDecided(value, errorUnits);
        // Random values are undecided with probability about 2^-57.
        ASSERT_TRUE(rounded.has_value()) << trial;
        ASSERT_EQ(*rounded, nearestExtended(value)) << trial << " exponent " << value.exponent;
    }
}

}  // namespace
}  // namespace zentob::numeric
