/*
 * Compares the stored powers of ten, bit for bit, with values reckoned afresh through MPFR, over
 * the index range of both tables.
 */
#include <gtest/gtest.h>

#include "console/powers_of_ten.hpp"
#include "console/reference_digit_string.hpp"

namespace zentob::console {
namespace {

TEST(DecimalMagnitudeBounds, AreThePowersOfTenCutTo64Bits) {
    for (int k = smallestBoundPower; k <= largestBoundPower; ++k) {
        const DecimalMagnitudeBound& bound = decimalMagnitudeBound(k);
        const testing::ReferenceTruncatedPower reference = testing::referenceTruncatedPowerOfTen(k);
        EXPECT_EQ(bound.truncated.significand, reference.value.significand) << "10^" << k;
        EXPECT_EQ(bound.truncated.exponent, reference.value.exponent) << "10^" << k;
        // 10^27 fits in 64 bits because 5^27 is below 2^64, while 10^28 has to be cut.
        EXPECT_EQ(bound.exact, reference.exact) << "10^" << k;
    }
}

TEST(BinaryPoweredTens, FollowTheTruncatingPowering) {
    for (int m = 0; m <= largestScalePower; ++m) {
        const numeric::Extended factor = binaryPoweredTens[static_cast<std::size_t>(m)];
        const testing::ReferenceBinaryValue reference = testing::referenceBinaryPoweredTen(m);
        EXPECT_EQ(factor.significand, reference.significand) << "10^" << m;
        // The reference exponent carries no bias and the powers are positive, so adding the bias
        // gives the field with no sign bit set.
        EXPECT_EQ(factor.signExponent, reference.exponent + numeric::extendedExponentBias) << "10^" << m;
    }
}

}  // namespace
}  // namespace zentob::console
