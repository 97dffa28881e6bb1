// The shortcuts for narrow operands (and the quotient's Fast and General
// ways) against the general operations they stand for, bit for bit: random
// operands of every shape the shortcuts accept, and the operands where a
// rounding is closest to going the other way.
#include "numeric/narrow_operand_paths.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "numeric/extended.hpp"
#include "numeric/extended_test_support.hpp"

namespace zentob::numeric {
namespace {

using testing::describe;
using testing::describeDouble;

Extended packed(const PositiveNormal& x, bool negative = false) {
    return Extended{static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (x.exponent + extendedExponentBias)),
                    x.significand};
}

Extended packed(const SignedNormal& x) { return x.zero ? zero(x.negative) : packed(x.magnitude, x.negative); }

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

void expectQuotient(std::uint32_t numerator, std::uint32_t denominator) {
    const Extended general = divideIntegers(static_cast<std::int32_t>(numerator), static_cast<std::int32_t>(denominator));
    ASSERT_EQ(describe(packed(quotientOfSmallIntegersGeneral(numerator, denominator))), describe(general))
        << numerator << " / " << denominator;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    ASSERT_EQ(describe(packed(quotientOfSmallIntegersFast(numerator, denominator))), describe(general))
        << numerator << " / " << denominator;
#endif
    ASSERT_EQ(describe(packed(quotientOfSmallIntegers(numerator, denominator))), describe(general))
        << numerator << " / " << denominator;
}

TEST(NarrowOperandPaths, LeadingZerosOfNonzeroWordsAreTheStandardCount) {
    std::mt19937_64 random(5772156);
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t single = std::uint64_t{1} << bit;
        for (const std::uint64_t x : {single, single | (single - 1), single | (random() & (single - 1))}) {
            ASSERT_EQ(detail::leadingZerosOfNonzero(x), std::countl_zero(x)) << x;
        }
    }
}

TEST(NarrowOperandPaths, QuotientOfSmallIntegersFastAndGeneralAreTheGeneralQuotient) {
    std::mt19937_64 random(20261223);
    constexpr std::uint32_t largest = 0x7FFF'FFFF;
    // Whole range, and small values whose quotients have few bits or are exact.
    for (int i = 0; i < 200000; ++i) {
        const int numeratorBits = static_cast<int>(random() % 31) + 1;
        const int denominatorBits = static_cast<int>(random() % 31) + 1;
        const auto numerator = static_cast<std::uint32_t>(random() >> (64 - numeratorBits)) | 1U << (numeratorBits - 1);
        const auto denominator =
            static_cast<std::uint32_t>(random() >> (64 - denominatorBits)) | 1U << (denominatorBits - 1);
        expectQuotient(numerator, denominator);
    }
    for (const std::uint32_t n : {1U, 2U, 3U, 7U, 355U, largest - 1, largest}) {
        for (const std::uint32_t d : {1U, 2U, 3U, 113U, 1U << 30, largest - 1, largest}) expectQuotient(n, d);
    }
    // The quotients closest to a power of two, n = 2^j d + 1 or - 1 and
    // d = 2^j n + 1 or - 1, where a rounding up would be nearest to carrying
    // out of the top, and odd numerators over powers of two, exact quotients.
    for (int i = 0; i < 20000; ++i) {
        const auto base = static_cast<std::uint32_t>(random() % largest) + 1;
        const int j = static_cast<int>(random() % 31);
        const std::uint64_t scaled = std::uint64_t{base} << j;
        if (scaled + 1 <= largest) {
            expectQuotient(static_cast<std::uint32_t>(scaled + 1), base);
            expectQuotient(base, static_cast<std::uint32_t>(scaled + 1));
        }
        if (scaled - 1 >= 1 && scaled - 1 <= largest) {
            expectQuotient(static_cast<std::uint32_t>(scaled - 1), base);
            expectQuotient(base, static_cast<std::uint32_t>(scaled - 1));
        }
        expectQuotient(base | 1U, 1U << j);
    }
}

void expectDifference(const PositiveNormal& a, const PositiveNormal& b) {
    ASSERT_TRUE(closeEnoughToSubtract(a, b));
    const Extended general = subtract(packed(a), packed(b));
    const Extended fast = packed(differenceOfClose(a, b));
    ASSERT_EQ(describe(fast), describe(general)) << describe(packed(a)) << " - " << describe(packed(b));
}

TEST(NarrowOperandPaths, DifferenceOfCloseValuesIsTheGeneralDifference) {
    std::mt19937_64 random(31415926);
    for (int i = 0; i < 200000; ++i) {
        const PositiveNormal a{static_cast<std::int32_t>(random() % 200) - 100, random() | topBit};
        const auto distance = static_cast<std::int32_t>(random() % 127) - 63;
        PositiveNormal b{a.exponent + distance, random() | topBit};
        // Often nearly equal, where the cancellation is deepest.
        if (i % 3 == 0) b.significand = a.significand + (random() % 5) - 2;
        if (b.significand < topBit) b.significand = topBit;
        if (i % 5 == 0) b.exponent = a.exponent;
        expectDifference(a, b);
        expectDifference(b, a);
    }
    // Exactly halfway cases: the smaller operand's bits below the larger's last one.
    for (std::int32_t distance = 1; distance <= 63; ++distance) {
        const PositiveNormal a{0, topBit | 1};
        expectDifference(a, PositiveNormal{-distance, topBit});
        expectDifference(a, PositiveNormal{-distance, ~std::uint64_t{0}});
        expectDifference(PositiveNormal{0, topBit}, PositiveNormal{-distance, topBit | (std::uint64_t{1} << 62)});
    }
    expectDifference(PositiveNormal{5, topBit}, PositiveNormal{5, topBit});
}

TEST(NarrowOperandPaths, TheFartherApartNeedTheGeneralDifference) {
    EXPECT_TRUE(closeEnoughToSubtract(PositiveNormal{0, topBit}, PositiveNormal{63, topBit}));
    EXPECT_TRUE(closeEnoughToSubtract(PositiveNormal{63, topBit}, PositiveNormal{0, topBit}));
    EXPECT_FALSE(closeEnoughToSubtract(PositiveNormal{0, topBit}, PositiveNormal{64, topBit}));
    EXPECT_FALSE(closeEnoughToSubtract(PositiveNormal{64, topBit}, PositiveNormal{0, topBit}));
}

TEST(NarrowOperandPaths, ConversionToDoubleIsTheGeneralConversion) {
    std::mt19937_64 random(27182818);
    std::vector<std::uint64_t> significands;
    for (int i = 0; i < 100000; ++i) significands.push_back(random() | topBit);
    // Ties to even either way, the last bit above a tie, and a carry out of 53 bits.
    for (const std::uint64_t low : {0x400ULL, 0xC00ULL, 0x3FFULL, 0x401ULL, 0x7FFULL, 0ULL}) {
        significands.push_back(topBit | low);
        significands.push_back(~std::uint64_t{0x7FF} | low);
    }
    significands.push_back(~std::uint64_t{0});
    for (const std::uint64_t significand : significands) {
        for (const std::int32_t exponent : {-1021, -200, -60, 0, 30, 1022}) {
            for (const bool negative : {false, true}) {
                const PositiveNormal x{exponent, significand};
                const double general = toDouble(packed(x, negative));
                ASSERT_EQ(describeDouble(toDoubleInRange(negative, x)), describeDouble(general)) << describe(packed(x));
            }
        }
    }
}

TEST(NarrowOperandPaths, ComparisonWithADoubleIsTheGeneralComparison) {
    std::mt19937_64 random(16180339);
    for (int i = 0; i < 200000; ++i) {
        const PositiveNormal x{static_cast<std::int32_t>(random() % 441) - 220, random() | topBit};
        // The bound is the nearest double to x, one of its neighbours, x cut to
        // a double, or any double of about its size.
        const double nearest = toDouble(packed(x));
        double bound = nearest;
        switch (i % 5) {
        case 1: bound = std::nextafter(nearest, 0.0); break;
        case 2: bound = std::nextafter(nearest, HUGE_VAL); break;
        case 3: bound = toDouble(packed(PositiveNormal{x.exponent, x.significand & ~std::uint64_t{0x7FF}})); break;
        case 4: bound = std::ldexp(static_cast<double>(random() >> 11) + 0x1p53, x.exponent - 53 + int(random() % 3) - 1); break;
        default: break;
        }
        const bool general = isLess(packed(x), fromDouble(bound));
        ASSERT_EQ(isBelowDouble(x, bound), general) << describe(packed(x)) << " < " << describeDouble(bound);
    }
    // Exactly a double, and the values just beside one.
    for (const std::uint64_t significand : {topBit, topBit | 0x800, topBit | 0x7FF, topBit | 0x801, ~std::uint64_t{0}}) {
        for (const double bound : {1.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 2.0}) {
            const PositiveNormal x{0, significand};
            ASSERT_EQ(isBelowDouble(x, bound), isLess(packed(x), fromDouble(bound))) << describe(packed(x)) << " < " << bound;
        }
    }
}

// The unpacking of ieee_double.hpp against fromDouble: every normal double's
// exponent field, the subnormals' every leading-bit position, random fractions.
TEST(IeeeDouble, UnpackingIsExact) {
    for (const double value : {0x1p-1022, 1.0, 0.999, 2.0e-18, 3.141592653589793, 0x1.fffffffffffffp1023}) {
        EXPECT_EQ(describe(packed(unpackPositiveNormal(value))), describe(fromDouble(value))) << value;
    }
    std::mt19937_64 random(1023);
    for (std::uint64_t field = 1; field < 0x7FF; ++field) {
        const double value = std::bit_cast<double>((field << 52) | (random() >> 12));
        ASSERT_TRUE(isPositiveNormal(value)) << value;
        ASSERT_EQ(describe(packed(unpackPositiveNormal(value))), describe(fromDouble(value))) << value;
        ASSERT_EQ(describe(packed(unpackMagnitude(-value))), describe(fromDouble(value))) << value;
    }
    for (int bit = 0; bit < 52; ++bit) {
        const std::uint64_t fraction = (std::uint64_t{1} << bit) | ((random() >> 12) & ((std::uint64_t{1} << bit) - 1));
        const double value = std::bit_cast<double>(fraction);  // subnormal
        ASSERT_FALSE(isPositiveNormal(value)) << value;
        ASSERT_EQ(describe(packed(unpackMagnitude(value))), describe(fromDouble(value))) << value;
        ASSERT_EQ(describe(packed(unpackMagnitude(-value))), describe(fromDouble(value))) << value;
    }
    for (const double value : {0.0, -1.0, HUGE_VAL, -0x1p-1022}) EXPECT_FALSE(isPositiveNormal(value)) << value;
}

TEST(IeeeDouble, FieldsAndLeadingBits) {
    const DoubleFields fields = doubleFields(-0x1.8p-1000);
    EXPECT_TRUE(fields.negative);
    EXPECT_EQ(fields.exponentField, std::uint32_t{1023 - 1000});
    EXPECT_EQ(fields.fraction, std::uint64_t{1} << 51);
    EXPECT_EQ(magnitudeBits(-2.0), std::bit_cast<std::uint64_t>(2.0));
    // The first k significant bits, as the host's scaling and cutting gives them.
    std::mt19937_64 random(22);
    for (int i = 0; i < 10000; ++i) {
        const double value =
            std::ldexp(static_cast<double>(random() >> 11) + 0x1p53, static_cast<int>(random() % 200) - 100);
        const int kept = static_cast<int>(random() % 53) + 1;
        int exponent = 0;
        const double mantissa = std::frexp(value, &exponent);  // in [0.5, 1)
        const double expected = std::ldexp(std::trunc(std::ldexp(mantissa, kept)), exponent - kept);
        ASSERT_EQ(leadingBitsOf(value, kept), expected) << value << " " << kept;
    }
}

}  // namespace
}  // namespace zentob::numeric
