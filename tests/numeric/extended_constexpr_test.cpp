// The software extended real in constant expressions, and its special cases.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/extended.hpp"

namespace zentob::numeric {
namespace {

// Checks the software extended real twice over: static_asserts stop the build when a constant
// expression gives a wrong result, and the tests below them take special values through the same
// functions at run time. A value is written as a 16-bit word, the sign above an exponent biased by
// 3FFF, and a 64-bit significand whose top bit is the integer bit. Expected results are mostly
// such bit patterns, compared with ==, which holds between equal NaNs where isEqual does not. The
// constants here serve both halves.
constexpr Extended one{0x3FFF, 0x8000'0000'0000'0000};
constexpr Extended two{0x4000, 0x8000'0000'0000'0000};
// A000000000000000 is 1.25 with the integer bit on top, and 4002 - 3FFF = 3, so this is 1.25 * 2^3
// = 10.
constexpr Extended ten{0x4002, 0xA000'0000'0000'0000};
// Exponent 7FFF belongs to infinities and NaNs, so 7FFE with every significand bit set is the last
// finite value, just below 2^16384.
constexpr Extended largest{0x7FFE, 0xFFFF'FFFF'FFFF'FFFF};
constexpr Extended smallestNormal{0x0001, 0x8000'0000'0000'0000};
// Exponent field 0 scales like field 1, so the lowest bit is worth 2^(-16382 - 63) = 2^-16445.
constexpr Extended smallestDenormal{0x0000, 1};

// Comparing bits tells -0 from +0 and lets a NaN be checked, which == on doubles cannot do.
constexpr std::uint64_t doubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Every function in a constant expression.
static_assert(fromInt32(1) == one);
static_assert(fromInt32(-10) == negate(ten));
// The magnitude 2^31 does not fit an int, so negation must not overflow on the way: 3FFF + 31 =
// 401E, with the sign C01E. The literal is written as a difference for the same reason.
static_assert(fromInt32(-2147483647 - 1) == Extended{0xC01E, 0x8000'0000'0000'0000});
// Widening is exact: the 53 bits of the double 0.1 are kept and the low 11 are zero, rather than
// one tenth being rounded anew to 64 bits.
static_assert(fromDouble(0.1) == Extended{0x3FFB, 0xCCCC'CCCC'CCCC'D000});
static_assert(fromDouble(4.9406564584124654e-324) == Extended{0x3BCD, 0x8000'0000'0000'0000});  // subnormal
static_assert(toDouble(fromDouble(0.1)) == 0.1);
static_assert(doubleBits(toDouble(defaultNaN())) == 0xFFF8'0000'0000'0000);
static_assert(doubleBits(toDouble(largest)) == 0x7FF0'0000'0000'0000);
static_assert(doubleBits(toDouble(smallestDenormal)) == 0);
static_assert(add(one, one) == two);
static_assert(subtract(one, one) == zero(false));
// An exact difference of zero is +0 except when rounding toward minus infinity.
static_assert(subtract(one, one, Rounding::towardMinusInfinity) == zero(true));
static_assert(multiply(two, ten) == fromInt32(20));
// The bits cut off from 1/3 are 1010..., more than half a unit, so rounding to nearest raises the
// last digit from A to B; chopping leaves A. For -1/3, rounding down enlarges the magnitude and
// gives B again.
static_assert(divide(one, fromInt32(3)) == Extended{0x3FFD, 0xAAAA'AAAA'AAAA'AAAB});
static_assert(divide(one, fromInt32(3), Rounding::towardZero) == Extended{0x3FFD, 0xAAAA'AAAA'AAAA'AAAA});
static_assert(divide(fromInt32(-1), fromInt32(3), Rounding::towardMinusInfinity) ==
              Extended{0xBFFD, 0xAAAA'AAAA'AAAA'AAAB});
static_assert(squareRoot(fromInt32(2)) == Extended{0x3FFF, 0xB504'F333'F9DE'6484});
static_assert(squareRoot(fromInt32(16)) == fromInt32(4));
static_assert(roundToIntegral(fromDouble(2.5), Rounding::toNearestEven) == two);
static_assert(roundToIntegral(fromDouble(-2.5), Rounding::towardZero) == fromInt32(-2));
static_assert(roundToIntegral(fromDouble(-2.5), Rounding::towardMinusInfinity) == fromInt32(-3));
static_assert(scaleByPowerOfTwo(one, -16445) == smallestDenormal);
// 2^16384 is one step of the exponent past the largest finite value, so scaling overflows to
// infinity.
static_assert(scaleByPowerOfTwo(one, 16384) == infinity(false));
static_assert(absolute(negate(ten)) == ten);
static_assert(isLess(one, two) && isLessEqual(one, one) && isEqual(zero(false), zero(true)) && isGreater(two, one));
static_assert(!isLess(defaultNaN(), one) && !isEqual(defaultNaN(), defaultNaN()));
static_assert(isNaN(defaultNaN()) && isInfinite(infinity(true)) && isZero(zero(true)) && signBit(zero(true)));
// The exponent handed to roundAndPack is unbiased: 0 comes out as 3FFF.
static_assert(roundAndPack(UnroundedValue{false, 0, 0x8000'0000'0000'0000, 0, false}, Rounding::toNearestEven) == one);

// A table of powers of ten, each rounded toward zero, built at compile time.
constexpr std::array<Extended, 28> powersOfTen = [] {
    std::array<Extended, 28> table{};
    table[0] = one;
    // Each entry is built on the one before, so a bit lost early would carry on through the table.
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = multiply(table[i - 1], ten, Rounding::towardZero);
    return table;
}();
// The exponent is 63, so the significand is the integer 10^19 itself.
static_assert(powersOfTen[19] == Extended{0x403E, 0x8AC7'2304'89E8'0000});  // 10^19, exact
// 10^27 is 5^27 * 2^27, and 5^27 is below 2^63, so it still fits 64 bits and the chopping has
// nothing to drop.
static_assert(powersOfTen[27] == Extended{0x4058, 0xCECB'8F27'F420'0F3A});  // 10^27 chopped

TEST(ExtendedConstexpr, TableIsUsableAtRunTime) {
    EXPECT_EQ(toDouble(powersOfTen[10]), 1e10);
    EXPECT_EQ(powersOfTen[19], fromDouble(1e19));  // 10^19 is a double too
}

TEST(ExtendedSpecials, InvalidOperationsGiveTheDefaultNaNAndNaNsComeOutQuieted) {
    const Extended inf = infinity(false);
    const Extended nan = defaultNaN();
    EXPECT_EQ(nan, (Extended{0xFFFF, 0xC000'0000'0000'0000}));
    EXPECT_EQ(add(inf, negate(inf)), nan);
    EXPECT_EQ(subtract(inf, inf), nan);
    EXPECT_EQ(multiply(zero(false), inf), nan);
    EXPECT_EQ(multiply(negate(inf), zero(true)), nan);
    EXPECT_EQ(divide(zero(false), zero(true)), nan);
    EXPECT_EQ(divide(inf, negate(inf)), nan);
    EXPECT_EQ(squareRoot(fromInt32(-1)), nan);
    EXPECT_EQ(squareRoot(negate(inf)), nan);
    // Even the tiniest negative number is invalid for a root; only -0 is let through, and comes
    // back as -0.
    EXPECT_EQ(squareRoot(negate(smallestDenormal)), nan);
    // A signalling NaN comes out quieted, as the x87 unit gives it.
    const Extended signalling{0x7FFF, 0x8000'0000'0000'0001};
    const Extended quietedSignalling{0x7FFF, 0xC000'0000'0000'0001};
    // Quieting sets the bit below the integer bit and keeps the rest: 8000000000000001 becomes
    // C000000000000001. Either operand position must do this.
    EXPECT_EQ(roundToIntegral(signalling, Rounding::toNearestEven), quietedSignalling);
    EXPECT_EQ(add(signalling, one), quietedSignalling);
    EXPECT_EQ(multiply(one, signalling), quietedSignalling);
    EXPECT_EQ(scaleByPowerOfTwo(signalling, 3), quietedSignalling);
    // A pseudo-NaN (integer bit clear) is invalid even with its quiet bit set,
    // as the x87 unit has it: FFFF C000000000000000 for 7FFF 4000000000000001 + 1.
    const Extended pseudoQuiet{0x7FFF, 0x4000'0000'0000'0001};
    // Here the operand's payload is not kept: the result is the default NaN.
    EXPECT_EQ(add(pseudoQuiet, one), nan);
    EXPECT_EQ(multiply(one, pseudoQuiet), nan);
    EXPECT_EQ(squareRoot(pseudoQuiet), nan);
    // A quiet NaN operand propagates.
    const Extended quiet{0x7FFF, 0xC000'0000'0000'1234};
    EXPECT_TRUE(isNaN(add(quiet, one)));
    EXPECT_TRUE(isNaN(divide(one, quiet)));
    EXPECT_TRUE(isNaN(squareRoot(quiet)));
}

TEST(ExtendedSpecials, ZerosAndInfinities) {
    // A nonzero finite number over zero gives an infinity whose sign is that of the two signs
    // combined, so -1 over -0 is positive.
    EXPECT_EQ(divide(one, zero(false)), infinity(false));
    EXPECT_EQ(divide(one, zero(true)), infinity(true));
    EXPECT_EQ(divide(negate(one), zero(true)), infinity(false));
    EXPECT_EQ(squareRoot(zero(true)), zero(true));
    EXPECT_EQ(squareRoot(infinity(false)), infinity(false));
    for (Rounding r : {Rounding::toNearestEven, Rounding::towardZero}) {
        EXPECT_EQ(add(one, negate(one), r), zero(false));
        EXPECT_EQ(add(zero(false), zero(true), r), zero(false));
    }
    EXPECT_EQ(add(one, negate(one), Rounding::towardMinusInfinity), zero(true));
    EXPECT_EQ(add(zero(false), zero(true), Rounding::towardMinusInfinity), zero(true));
    // Two zeros of the same sign keep it in the default rounding; only opposite signs fall under
    // the rule for exact zero sums.
    EXPECT_EQ(add(zero(true), zero(true)), zero(true));
    // A value that rounds to zero keeps its sign, so -0.25 becomes -0.
    EXPECT_EQ(roundToIntegral(fromDouble(-0.25), Rounding::toNearestEven), zero(true));
    EXPECT_EQ(roundToIntegral(fromDouble(-0.25), Rounding::towardMinusInfinity), fromInt32(-1));
    EXPECT_EQ(roundToIntegral(fromDouble(0.75), Rounding::towardMinusInfinity), zero(false));
}

TEST(ExtendedSpecials, OverflowAndUnderflow) {
    // On overflow the rounding chooses the result: to nearest gives infinity, toward zero stops at
    // the largest finite value, and toward minus infinity does one or the other by sign.
    EXPECT_EQ(multiply(largest, two, Rounding::toNearestEven), infinity(false));
    EXPECT_EQ(multiply(largest, two, Rounding::towardZero), largest);
    EXPECT_EQ(multiply(largest, two, Rounding::towardMinusInfinity), largest);
    EXPECT_EQ(multiply(negate(largest), two, Rounding::towardMinusInfinity), infinity(true));
    EXPECT_EQ(multiply(negate(largest), two, Rounding::towardZero), negate(largest));
    // Rounding up into the smallest normal, and gradual underflow.
    const Extended largestDenormal{0x0000, 0x7FFF'FFFF'FFFF'FFFF};
    const Extended onePlus{0x3FFF, 0x8000'0000'0000'0001};
    // In units of 2^-16445 the product is (2^63 - 1)(1 + 2^-63) = 2^63 - 2^-63. To nearest that is
    // 2^63, where the integer bit gets set and the exponent field must become 1; chopped it is
    // 2^63 - 1, the operand again.
    EXPECT_EQ(multiply(largestDenormal, onePlus), smallestNormal);
    EXPECT_EQ(multiply(largestDenormal, onePlus, Rounding::towardZero), largestDenormal);
    EXPECT_EQ(divide(smallestNormal, two), (Extended{0x0000, 0x4000'0000'0000'0000}));
    // Half a unit is a tie and goes to the even 0, while rounding down takes the negative half to
    // a whole unit.
    EXPECT_EQ(multiply(smallestDenormal, fromDouble(0.5)), zero(false));
    EXPECT_EQ(multiply(smallestDenormal, fromDouble(-0.5), Rounding::towardMinusInfinity), negate(smallestDenormal));
    EXPECT_EQ(scaleByPowerOfTwo(fromInt32(3), -16446), (Extended{0x0000, 2}));  // 1.5 ulp: tie to even
}

TEST(ExtendedSpecials, ToDouble) {
    EXPECT_EQ(doubleBits(toDouble(infinity(true))), 0xFFF0'0000'0000'0000u);
    EXPECT_EQ(doubleBits(toDouble(zero(true))), 0x8000'0000'0000'0000u);
    EXPECT_EQ(doubleBits(toDouble(fromDouble(4.9406564584124654e-324))), 1u);
    // Half the smallest double subnormal rounds to zero (even), a bit more to it.
    EXPECT_EQ(doubleBits(toDouble(scaleByPowerOfTwo(one, -1075))), 0u);
    EXPECT_EQ(doubleBits(toDouble(Extended{0x3BCC, 0x8000'0000'0000'0001})), 1u);
    // The double just below the largest plus half an ulp: rounds to infinity.
    EXPECT_EQ(doubleBits(toDouble(Extended{0x43FE, 0xFFFF'FFFF'FFFF'FC00})), 0x7FF0'0000'0000'0000u);
    // A double drops the low 11 bits. In FC00 above they are 400, exactly half, and the odd bits
    // kept round up and carry to 2^1024; here they are 3FF, under half, and the largest double
    // remains.
    EXPECT_EQ(doubleBits(toDouble(Extended{0x43FE, 0xFFFF'FFFF'FFFF'FBFF})), 0x7FEF'FFFF'FFFF'FFFFu);
    // A quiet NaN keeps its sign and the top of its payload.
    EXPECT_EQ(doubleBits(toDouble(Extended{0x7FFF, 0xC000'0000'0000'0800})), 0x7FF8'0000'0000'0001u);
}

// The integer of an integral value: both zeros, the ends of 64 bits, beyond
// them and the infinities; then every integral value a double below 2^64
// cuts to, against the host's own conversion.
TEST(ExtendedSpecials, IntegralMagnitude) {
    static_assert(integralMagnitude(zero(true)) == 0 && integralMagnitude(zero(false)) == 0);
    static_assert(integralMagnitude(fromInt32(-5)) == 5 && integralMagnitude(one) == 1);
    static_assert(integralMagnitude(Extended{0x403E, 0x8000'0000'0000'0000}) == std::uint64_t{1} << 63);
    static_assert(integralMagnitude(Extended{0xC03E, 0xFFFF'FFFF'FFFF'FFFF}) == UINT64_MAX);
    // Past 64 bits the result stays at UINT64_MAX instead of wrapping to 0, so that value alone
    // does not tell 2^64 - 1 from anything larger.
    static_assert(integralMagnitude(Extended{0x403F, 0x8000'0000'0000'0000}) == UINT64_MAX);  // 2^64
    static_assert(integralMagnitude(infinity(true)) == UINT64_MAX);
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(17);
    for (int i = 0; i < 100000; ++i) {
        // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from -53
        // to 10, so values stay below 2^63 and the cast to an unsigned 64-bit integer is defined.
        // Many have a fraction or lie below 1.
        const double value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 64) - 53);
        // Toward zero is how the language's own cast cuts, so both sides drop the same fraction.
        const Extended integral = roundToIntegral(fromDouble(value), Rounding::towardZero);
        ASSERT_EQ(integralMagnitude(integral), static_cast<std::uint64_t>(value)) << value;
        ASSERT_EQ(integralMagnitude(negate(integral)), static_cast<std::uint64_t>(value)) << value;
    }
}

}  // namespace
}  // namespace zentob::numeric
