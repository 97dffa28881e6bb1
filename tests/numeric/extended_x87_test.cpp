// Agreement of the software extended real with the x87 unit, bit for bit, NaNs
// included. The unit is reached through x87_unit.hpp; the conversions from
// double and int32 through long double, built with -frounding-math
// -ffp-contract=off (tests/numeric/CMakeLists.txt), every operand passing
// through a volatile so that nothing is folded at compile time.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "numeric/extended.hpp"
#include "numeric/extended_test_support.hpp"
#include "numeric/x87_unit.hpp"

namespace zentob::numeric {
namespace {

using testing::Operation;
using testing::OperandGenerator;
using testing::describe;

#if ZENTOB_HAVE_X87

// Sample size for one operation in one rounding mode; checkOperation draws a new sample of this
// size for each mode.
constexpr int casesPerOperation = 200'000;

// The 8 + 2 byte split in toNative and fromNative depends on this. Where long double is a plain
// double (53 digits) or a quad (113 digits), the build stops here instead of comparing the wrong
// bytes.
static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87 format");

// Moves the encoding as raw bytes, so no arithmetic can quiet a signalling NaN or normalize an odd
// encoding on the way. In memory the significand fills bytes 0 to 7 and the sign with the exponent
// bytes 8 and 9, low byte first; the rest of the object is padding, zeroed here. 1.0 is
// significand 0x8000'0000'0000'0000 with signExponent 0x3FFF.
long double toNative(Extended x) {
    long double value = 0;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.significand, 8);
    std::memcpy(bytes + 8, &x.signExponent, 2);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The inverse of toNative. Only the first ten bytes are taken, so whatever the padding holds can't
// make two equal values differ.
Extended fromNative(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    Extended x;
    std::memcpy(&x.significand, bytes, 8);
    std::memcpy(&x.signExponent, bytes + 8, 2);
    return x;
}

// The x87 result of op.
Extended native(Operation op, Extended a, Extended b, Rounding r) {
    // The unary operations ignore b; callers pass a copy of a.
    switch (op) {
        case Operation::add: return x87::add(a, b, r);
        case Operation::subtract: return x87::subtract(a, b, r);
        case Operation::multiply: return x87::multiply(a, b, r);
        case Operation::divide: return x87::divide(a, b, r);
        case Operation::squareRoot: return x87::squareRoot(a, r);
        case Operation::roundToIntegral: return x87::roundToIntegral(a, r);
    }
    // Reached only for an op that no case above names.
    return defaultNaN();
}

// Needs no rounding argument, because widening a double is exact: even the smallest subnormal,
// 2^-1074, becomes a normal extended value with exponent field 0x3FFF - 1074 = 0x3BCD. The
// volatile read and write force the conversion to happen at run time, where a signalling NaN comes
// out quieted.
__attribute__((noinline)) Extended nativeFromDouble(double d) {
    volatile double x = d;
    volatile long double r = x;
    return fromNative(r);
}

// Exact as well, since the magnitude of an int32 needs at most 32 of the 64 significand bits. For
// example, -2 gives signExponent 0xC000 and significand 0x8000'0000'0000'0000.
__attribute__((noinline)) Extended nativeFromInt32(std::int32_t i) {
    volatile std::int32_t x = i;
    volatile long double r = x;
    return fromNative(r);
}

// Runs one operation in one rounding mode over a generated sample; returns the first
// few disagreements (formatted after the native rounding is restored).
struct Case {
    // One disagreement: expected is the unit's result, actual the software's. For a unary
    // operation b repeats a.
    Extended a, b, expected, actual;
};

// Draws all the operands first and compares in a second loop, so the operands depend on op, seed
// and count but not on the rounding mode or on any result.
std::vector<Case> compareSample(Operation op, Rounding rounding, std::uint64_t seed, int count) {
    OperandGenerator gen(seed);
    std::vector<Extended> as, bs;
    as.reserve(count);
    bs.reserve(count);
    for (int i = 0; i < count; ++i) {
        Extended a, b;
        switch (op) {
            // The generator is chosen by operation. The unary cases still fill b, which keeps as
            // and bs the same length and gives the report a defined value to print.
            case Operation::squareRoot: a = gen.rootOperand(); b = a; break;
            case Operation::roundToIntegral: a = gen.integralOperand(); b = a; break;
            default: std::tie(a, b) = gen.binaryPair(op); break;
        }
        as.push_back(a);
        bs.push_back(b);
    }
    std::vector<Case> failures;
    for (int i = 0; i < count; ++i) {
        const Extended expected = native(op, as[i], bs[i], rounding);
        const Extended actual = testing::apply(op, as[i], bs[i], rounding);
        // This == must hold between identical NaN encodings, unlike a floating-point comparison;
        // otherwise each NaN result would count as a disagreement. Only ten cases are kept, so the
        // size of the returned vector isn't the number of failures.
        if (!(expected == actual) && failures.size() < 10) failures.push_back({as[i], bs[i], expected, actual});
    }
    return failures;
}

std::string report(Operation op, Rounding r, const std::vector<Case>& failures) {
    std::string text;
    for (const Case& c : failures) {
        text += std::string(testing::operationName(op)) + " " + testing::roundingName(r) + " a=" + describe(c.a) +
                " b=" + describe(c.b) + " x87=" + describe(c.expected) + " ours=" + describe(c.actual) + "\n";
    }
    return text;
}

// Adding the mode to the seed gives each rounding mode its own sample. The base seeds passed in
// lie 1000 apart, which keeps the seeds of different operations from meeting.
void checkOperation(Operation op, std::uint64_t seed) {
    for (Rounding r : testing::allRoundings) {
        const auto failures = compareSample(op, r, seed + static_cast<int>(r), casesPerOperation);
        // An EXPECT, not an ASSERT, so a failure in one mode still lets the remaining modes run.
        EXPECT_TRUE(failures.empty()) << report(op, r, failures);
    }
}

#endif  // ZENTOB_HAVE_X87

#if ZENTOB_HAVE_X87
// A harmless expression, so that the semicolon after the macro completes a statement.
#define ZENTOB_REQUIRE_X87() (void)0
#else
// GTEST_SKIP returns from the enclosing function, so the macro belongs directly in a test body.
// The bodies still need their own #if, because without the unit the helpers above aren't compiled
// at all.
#define ZENTOB_REQUIRE_X87() GTEST_SKIP() << "no x87 unit on this host to compare with (x86 only)"
#endif

// Checks the reference itself against results worked out by hand, so that the other tests don't
// merely compare two implementations that share a mistake.
TEST(ExtendedX87, TheReferenceIsTheUnitInEachRoundingMode) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    // 1/3 to nearest and cut; 1 - 2^-70 in each mode; the operands in order.
    const Extended one = fromInt32(1);
    const Extended three = fromInt32(3);
    // The largest value below one, 1 - 2^-64.
    const Extended belowOne{0x3FFE, 0xFFFF'FFFF'FFFF'FFFF};
    // 1/3 lies in [1/4, 1/2), so its exponent field is 0x3FFF - 2. Its bits repeat as 1010..., and
    // the part past the 64th bit is more than half a unit, so rounding to nearest ends in B and
    // cutting ends in A.
    EXPECT_EQ(x87::divide(one, three, Rounding::toNearestEven), (Extended{0x3FFD, 0xAAAA'AAAA'AAAA'AAAB}));
    EXPECT_EQ(x87::divide(one, three, Rounding::towardZero), (Extended{0x3FFD, 0xAAAA'AAAA'AAAA'AAAA}));
    // Values just below one are 2^-64 apart, so 2^-70 is far less than half a step. Nearest
    // returns one, while the modes that round this difference downward return belowOne.
    const Extended tiny = scaleByPowerOfTwo(one, -70);
    EXPECT_EQ(x87::subtract(one, tiny, Rounding::toNearestEven), one);
    EXPECT_EQ(x87::subtract(one, tiny, Rounding::towardZero), belowOne);
    EXPECT_EQ(x87::subtract(one, tiny, Rounding::towardMinusInfinity), belowOne);
    // The exact sum is just above -1. Rounding down gives -1, where rounding toward zero would
    // give -(1 - 2^-64), so this tells the two modes apart.
    EXPECT_EQ(x87::add(negate(one), tiny, Rounding::towardMinusInfinity), negate(one));
    // Swapped operands would show here as 2 instead of -2, and in the division below as 1/2
    // instead of 2.
    EXPECT_EQ(x87::subtract(one, three, Rounding::toNearestEven), fromInt32(-2));
    EXPECT_EQ(x87::divide(fromInt32(6), three, Rounding::toNearestEven), fromInt32(2));
    EXPECT_EQ(x87::scale(fromInt32(3), 4), fromInt32(48));
    EXPECT_EQ(x87::compare(fromInt32(1), fromInt32(2)), Ordering::less);
    EXPECT_EQ(x87::compare(fromInt32(2), fromInt32(1)), Ordering::greater);
    EXPECT_EQ(x87::compare(zero(true), zero(false)), Ordering::equal);
    EXPECT_EQ(x87::compare(defaultNaN(), defaultNaN()), Ordering::unordered);
    // Compared as bits, because a NaN is unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x87::toDouble(defaultNaN())), 0xFFF8'0000'0000'0000u);
#endif
}

// Each operation over its own sample, in every rounding mode.
struct OperationSample {
    Operation operation;
    std::uint64_t seed;
};

// GoogleTest finds this by argument-dependent lookup and prints the operation's name instead of
// the raw bytes of the parameter.
void PrintTo(const OperationSample& sample, std::ostream* out) { *out << testing::operationName(sample.operation); }

class ExtendedX87Operation : public ::testing::TestWithParam<OperationSample> {};

TEST_P(ExtendedX87Operation, AgreesInEveryRoundingMode) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    checkOperation(GetParam().operation, GetParam().seed);
#endif
}

INSTANTIATE_TEST_SUITE_P(Operations, ExtendedX87Operation,
                         ::testing::Values(OperationSample{Operation::add, 1000},
                                           OperationSample{Operation::subtract, 2000},
                                           OperationSample{Operation::multiply, 3000},
                                           OperationSample{Operation::divide, 4000},
                                           OperationSample{Operation::squareRoot, 5000},
                                           OperationSample{Operation::roundToIntegral, 6000}),
                         [](const ::testing::TestParamInfo<OperationSample>& info) {
                             // Becomes part of the test's name, so it must be unique and made of
                             // letters, digits and underscores.
                             return std::string(testing::operationName(info.param.operation));
                         });

// Every class of encoding against the unit, bit for bit: NaNs of both signs,
// quiet and signalling, with payloads that tie and that differ; the default
// NaN; pseudo-NaNs, pseudo-infinities, unnormals, pseudo-zeros and
// pseudo-denormals; and the ordinary classes beside them. Every pair through
// every binary operation in every rounding mode, both orders, and every one
// through the unary operations, the scaling, the conversion to double and the
// comparisons.
#if ZENTOB_HAVE_X87
std::vector<Extended> everyEncodingClass() {
    // The first member holds the sign in bit 15 and the exponent field below it. Bit 63 of the
    // significand is the explicit integer bit: clear under a nonzero exponent field, it gives the
    // pseudo and unnormal forms; set under a zero field, a pseudo-denormal. Bit 62 separates quiet
    // from signalling NaNs, so 0xBFFF'FFFF'FFFF'FFFF is signalling.
    std::vector<Extended> encodings = {
        Extended{0x7FFF, 0xC000'0000'0000'0000}, Extended{0xFFFF, 0xC000'0000'0000'0000},  // default NaN and +
        Extended{0x7FFF, 0xC000'0000'0000'1234}, Extended{0xFFFF, 0xC000'0000'0000'1234},  // quiet, one payload
        Extended{0x7FFF, 0xC000'0000'0000'1235}, Extended{0xFFFF, 0xFFFF'FFFF'FFFF'FFFF},
        Extended{0x7FFF, 0x8000'0000'0000'0001}, Extended{0xFFFF, 0x8000'0000'0000'0001},  // signalling
        Extended{0x7FFF, 0x8000'0000'0000'1234}, Extended{0xFFFF, 0xBFFF'FFFF'FFFF'FFFF},
        Extended{0x7FFF, 0x4000'0000'0000'0000}, Extended{0xFFFF, 0x4000'0000'0000'0001},  // pseudo-NaNs
        Extended{0x7FFF, 0x0000'0000'0000'0001},
        Extended{0x7FFF, 0},                     Extended{0xFFFF, 0},                      // pseudo-infinities
        Extended{0x3FFF, 0x4000'0000'0000'0000}, Extended{0xBFFF, 0x7FFF'FFFF'FFFF'FFFF},  // unnormals
        Extended{0x0001, 0x0000'0000'0000'0001}, Extended{0x7FFE, 0x4000'0000'0000'0000},
        Extended{0x3FFF, 0},                     Extended{0x8001, 0},                      // pseudo-zeros
        Extended{0x7FFE, 0},
        Extended{0x0000, 0x8000'0000'0000'0000}, Extended{0x8000, 0xC000'0000'0000'0001},  // pseudo-denormals
        Extended{0x0000, 0xFFFF'FFFF'FFFF'FFFF},
        Extended{0x0000, 0},                     Extended{0x8000, 0},                      // zeros
        Extended{0x7FFF, 0x8000'0000'0000'0000}, Extended{0xFFFF, 0x8000'0000'0000'0000},  // infinities
        Extended{0x0000, 1},                     Extended{0x8000, 0x7FFF'FFFF'FFFF'FFFF},  // denormals
        Extended{0x0001, 0x8000'0000'0000'0000}, Extended{0x8001, 0xC000'0000'0000'0001},  // normals
        Extended{0x3FFF, 0x8000'0000'0000'0000}, Extended{0xC000, 0xC000'0000'0000'0000},
        Extended{0x7FFE, 0xFFFF'FFFF'FFFF'FFFF}, Extended{0x403E, 0xFFFF'FFFF'FFFF'FFFF},
    };
    return encodings;
}
#endif

TEST(ExtendedX87, EveryEncodingClassInEveryOperation) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    const std::vector<Extended> encodings = everyEncodingClass();
    int failures = 0;
    // Counts each mismatch but reports only the first 20. The counter is shared with the double
    // and comparison checks below, so the limit covers the whole test.
    const auto check = [&failures](const std::string& what, Extended expected, Extended actual) {
        if (!(expected == actual) && ++failures <= 20) {
            ADD_FAILURE() << what << " x87=" << describe(expected) << " ours=" << describe(actual);
        }
    };
    for (const Rounding r : testing::allRoundings) {
        for (const Extended a : encodings) {
            for (const Operation op : {Operation::squareRoot, Operation::roundToIntegral}) {
                check(std::string(testing::operationName(op)) + " " + testing::roundingName(r) + " a=" + describe(a),
                      native(op, a, a, r), testing::apply(op, a, a, r));
            }
            // Running over the same list again yields (a, b), (b, a) and each encoding paired with
            // itself, which matters for the choice between two NaNs.
            for (const Extended b : encodings) {
                for (const Operation op :
                     {Operation::add, Operation::subtract, Operation::multiply, Operation::divide}) {
                    check(std::string(testing::operationName(op)) + " " + testing::roundingName(r) +
                              " a=" + describe(a) + " b=" + describe(b),
                          native(op, a, b, r), testing::apply(op, a, b, r));
                }
            }
        }
    }
    for (const Extended a : encodings) {
        // 1.0 scaled by -16446 is exactly half the smallest denormal, 2^-16445, so it is a tie.
        // 40000 carries even that denormal past the top of the range, near 2^16384. The last power
        // is the lowest int32, written as a subtraction because its magnitude doesn't fit an int.
        for (const std::int32_t power : {0, 1, -1, 70, -16446, 40000, -0x7FFF'FFFF - 1}) {
            check("scale a=" + describe(a) + " power=" + std::to_string(power), x87::scale(a, power),
                  scaleByPowerOfTwo(a, power));
        }
        // Comparing bits tells -0 from +0 and lets equal NaNs match.
        const std::uint64_t expectedDouble = std::bit_cast<std::uint64_t>(x87::toDouble(a));
        const std::uint64_t actualDouble = std::bit_cast<std::uint64_t>(toDouble(a));
        if (expectedDouble != actualDouble && ++failures <= 20) {
            ADD_FAILURE() << "toDouble a=" << describe(a) << " x87=" << testing::describeDouble(x87::toDouble(a))
                          << " ours=" << testing::describeDouble(toDouble(a));
        }
        for (const Extended b : encodings) {
            const Ordering expected = x87::compare(a, b);
            // The four predicates are derived from the unit's single ordering. When it is
            // unordered all four must be false, so isLessEqual can't be written as the negation of
            // isGreater.
            const bool agrees = compare(a, b) == expected && isLess(a, b) == (expected == Ordering::less) &&
                                isLessEqual(a, b) == (expected == Ordering::less || expected == Ordering::equal) &&
                                isEqual(a, b) == (expected == Ordering::equal) &&
                                isGreater(a, b) == (expected == Ordering::greater);
            if (!agrees && ++failures <= 20) {
                ADD_FAILURE() << "compare a=" << describe(a) << " b=" << describe(b) << " x87 "
                              << static_cast<int>(expected) << " ours " << static_cast<int>(compare(a, b));
            }
        }
    }
    // Fails with the full count, including mismatches past the reporting limit.
    EXPECT_EQ(failures, 0);
#endif
}

TEST(ExtendedX87, ToDouble) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    OperandGenerator gen(7000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation * 2; ++i) {
        const Extended a = gen.doubleOperand();
        const double expected = x87::toDouble(a);
        const double actual = toDouble(a);
        if (std::bit_cast<std::uint64_t>(expected) != std::bit_cast<std::uint64_t>(actual) && ++failures <= 10) {
            ADD_FAILURE() << "toDouble a=" << describe(a) << " x87=" << testing::describeDouble(expected)
                          << " ours=" << testing::describeDouble(actual);
        }
    }
    EXPECT_EQ(failures, 0);
    // Pins the software result to a literal, independently of the unit.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(toDouble(defaultNaN())), 0xFFF8'0000'0000'0000u);
#endif
}

TEST(ExtendedX87, FromDoubleAndFromInt32) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    OperandGenerator gen(8000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation; ++i) {
        std::uint64_t bits = gen.bits();
        if (gen.chance(20)) bits &= 0x800F'FFFF'FFFF'FFFF >> gen.uniform(0, 52);  // subnormals and zeros
        if (gen.chance(5)) bits |= 0x7FF0'0000'0000'0000;                          // infinities and NaNs
        const double d = std::bit_cast<double>(bits);
        const Extended expected = nativeFromDouble(d);
        const Extended actual = fromDouble(d);
        if (!(expected == actual) && ++failures <= 10) {
            ADD_FAILURE() << "fromDouble " << testing::describeDouble(d) << " x87=" << describe(expected)
                          << " ours=" << describe(actual);
        }
        // A NaN stays a NaN, quieted, with its payload's top bits where the unit puts them.
        if (d != d && !(isNaN(actual) && actual == expected) && ++failures <= 10) {
            ADD_FAILURE() << "fromDouble NaN " << testing::describeDouble(d) << " x87=" << describe(expected)
                          << " ours=" << describe(actual);
        }
    }
    // Eleven values, the number that the loop bound and the index test below repeat; change all
    // three together. The lowest int32 matters because its magnitude, 2^31, has no positive int32.
    const std::int32_t edges[] = {0, 1, -1, 2, -2, 3, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0x40000000, -0x40000000, 12345};
    for (int i = 0; i < casesPerOperation + 11; ++i) {
        const std::int32_t v = i < 11 ? edges[i] : static_cast<std::int32_t>(gen.bits() >> gen.uniform(0, 31));
        const Extended expected = nativeFromInt32(v);
        const Extended actual = fromInt32(v);
        if (!(expected == actual) && ++failures <= 10) {
            ADD_FAILURE() << "fromInt32 " << v << " x87=" << describe(expected) << " ours=" << describe(actual);
        }
    }
    EXPECT_EQ(failures, 0);
#endif
}

TEST(ExtendedX87, ScaleByPowerOfTwo) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    OperandGenerator gen(9000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation; ++i) {
        const Extended a = gen.operand();
        std::int32_t power = 0;
        // Small shifts around the significand's width, shifts across the whole exponent range,
        // arbitrary int32 values, the two int32 extremes, and shifts aimed at a chosen result
        // exponent.
        switch (gen.uniform(0, 4)) {
            case 0: power = gen.uniform(-70, 70); break;
            case 1: power = gen.uniform(-33000, 33000); break;
            case 2: power = static_cast<std::int32_t>(gen.bits()); break;
            case 3: power = gen.chance(50) ? 0x7FFFFFFF : -0x7FFFFFFF - 1; break;
            default: {
                // land near the underflow boundary or the top of the range
                const int target = gen.chance(50) ? gen.uniform(testing::minNormal - 66, testing::minNormal + 1)
                                                  : gen.uniform(testing::bias - 1, testing::bias + 1);
                // The shift that moves a's exponent onto target: from exponent 5, a target of
                // -16390 gives -16395. NaNs, infinities and zeros have no exponent to move, so
                // they get 0.
                power = isNaN(a) || isInfinite(a) || isZero(a) ? 0 : target - testing::unbiasedExponent(a);
                break;
            }
        }
        const Extended expected = x87::scale(a, power);
        const Extended actual = scaleByPowerOfTwo(a, power);
        if (!(expected == actual) && ++failures <= 10) {
            ADD_FAILURE() << "scale a=" << describe(a) << " power=" << power << " x87=" << describe(expected)
                          << " ours=" << describe(actual);
        }
    }
    EXPECT_EQ(failures, 0);
#endif
}

TEST(ExtendedX87, Comparisons) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    OperandGenerator gen(10000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation; ++i) {
        const auto [a, b] = gen.comparisonPair();
        volatile long double x = toNative(a);
        volatile long double y = toNative(b);
        // The reference here is the compiler's own long double comparison, not x87::compare, which
        // makes it a second, separate check. With a NaN operand all four are false.
        const bool less = x < y, lessEqual = x <= y, equal = x == y, greater = x > y;
        // Covers the four predicates only; compare itself is checked in
        // EveryEncodingClassInEveryOperation.
        if (less != isLess(a, b) || lessEqual != isLessEqual(a, b) || equal != isEqual(a, b) ||
            greater != isGreater(a, b)) {
            if (++failures <= 10) ADD_FAILURE() << "compare a=" << describe(a) << " b=" << describe(b);
        }
    }
    EXPECT_EQ(failures, 0);
#endif
}

}  // namespace
}  // namespace zentob::numeric
