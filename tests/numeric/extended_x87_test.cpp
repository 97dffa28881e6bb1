// Agreement of the software extended real with the x87 unit, bit for bit.
// Built with -frounding-math -ffp-contract=off (tests/numeric/CMakeLists.txt); every
// x87 operand passes through a volatile so that nothing is folded at compile time.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "numeric/extended.hpp"
#include "numeric/extended_test_support.hpp"

#if defined(__x86_64__) || defined(__i386__)
#define ZENTOB_HAVE_X87 1
#else
#define ZENTOB_HAVE_X87 0
#endif

namespace zentob::numeric {
namespace {

using testing::Operation;
using testing::OperandGenerator;
using testing::describe;
using testing::sameResult;

#if ZENTOB_HAVE_X87

constexpr int casesPerOperation = 200'000;

static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87 format");

long double toNative(Extended x) {
    long double value = 0;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.significand, 8);
    std::memcpy(bytes + 8, &x.signExponent, 2);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Extended fromNative(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    Extended x;
    std::memcpy(&x.significand, bytes, 8);
    std::memcpy(&x.signExponent, bytes + 8, 2);
    return x;
}

int nativeMode(Rounding r) {
    switch (r) {
        case Rounding::toNearestEven: return FE_TONEAREST;
        case Rounding::towardZero: return FE_TOWARDZERO;
        case Rounding::towardMinusInfinity: return FE_DOWNWARD;
    }
    return FE_TONEAREST;
}

// Sets the x87 rounding for the lifetime of the object; every other setting stays
// as the process starts (64-bit precision, all exceptions masked).
class NativeRounding {
public:
    explicit NativeRounding(Rounding r) { fesetround(nativeMode(r)); }
    ~NativeRounding() { fesetround(FE_TONEAREST); }
    NativeRounding(const NativeRounding&) = delete;
    NativeRounding& operator=(const NativeRounding&) = delete;
};

// The x87 result of op in the current rounding mode.
__attribute__((noinline)) Extended native(Operation op, Extended a, Extended b) {
    volatile long double x = toNative(a);
    volatile long double y = toNative(b);
    volatile long double r = 0;
    switch (op) {
        case Operation::add: r = x + y; break;
        case Operation::subtract: r = x - y; break;
        case Operation::multiply: r = x * y; break;
        case Operation::divide: r = x / y; break;
        case Operation::squareRoot: r = __builtin_sqrtl(x); break;
        case Operation::roundToIntegral: {
            long double in = x;
            long double out;
            asm volatile("frndint" : "=t"(out) : "0"(in));
            r = out;
            break;
        }
    }
    return fromNative(r);
}

__attribute__((noinline)) Extended nativeScale(Extended a, std::int32_t power) {
    volatile long double x = toNative(a);
    volatile long double p = power;
    long double in = x;
    long double scale = p;
    long double out;
    asm volatile("fscale" : "=t"(out) : "0"(in), "u"(scale));
    volatile long double r = out;
    return fromNative(r);
}

__attribute__((noinline)) double nativeToDouble(Extended a) {
    volatile long double x = toNative(a);
    volatile double d = static_cast<double>(x);
    return d;
}

__attribute__((noinline)) Extended nativeFromDouble(double d) {
    volatile double x = d;
    volatile long double r = x;
    return fromNative(r);
}

__attribute__((noinline)) Extended nativeFromInt32(std::int32_t i) {
    volatile std::int32_t x = i;
    volatile long double r = x;
    return fromNative(r);
}

// Runs one operation in one rounding mode over a generated sample; returns the first
// few disagreements (formatted after the native rounding is restored).
struct Case {
    Extended a, b, expected, actual;
};

std::vector<Case> compareSample(Operation op, Rounding rounding, std::uint64_t seed, int count) {
    OperandGenerator gen(seed);
    std::vector<Extended> as, bs;
    as.reserve(count);
    bs.reserve(count);
    for (int i = 0; i < count; ++i) {
        Extended a, b;
        switch (op) {
            case Operation::squareRoot: a = gen.rootOperand(); b = a; break;
            case Operation::roundToIntegral: a = gen.integralOperand(); b = a; break;
            default: std::tie(a, b) = gen.binaryPair(op); break;
        }
        as.push_back(a);
        bs.push_back(b);
    }
    std::vector<Extended> expected(count);
    {
        NativeRounding mode(rounding);
        for (int i = 0; i < count; ++i) expected[i] = native(op, as[i], bs[i]);
    }
    std::vector<Case> failures;
    for (int i = 0; i < count; ++i) {
        const Extended actual = testing::apply(op, as[i], bs[i], rounding);
        if (!sameResult(expected[i], actual) && failures.size() < 10) failures.push_back({as[i], bs[i], expected[i], actual});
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

void checkOperation(Operation op, std::uint64_t seed) {
    for (Rounding r : testing::allRoundings) {
        const auto failures = compareSample(op, r, seed + static_cast<int>(r), casesPerOperation);
        EXPECT_TRUE(failures.empty()) << report(op, r, failures);
    }
}

#endif  // ZENTOB_HAVE_X87

#if ZENTOB_HAVE_X87
#define ZENTOB_REQUIRE_X87() (void)0
#else
#define ZENTOB_REQUIRE_X87() GTEST_SKIP() << "no x87 unit"
#endif

TEST(ExtendedX87, ComparisonCatchesAMisroundedResult) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    // 1/3 to nearest by the x87 unit, then its last bit flipped: must not compare equal.
    const Extended third = native(Operation::divide, fromInt32(1), fromInt32(3));
    EXPECT_EQ(third, divide(fromInt32(1), fromInt32(3)));
    Extended flipped = third;
    flipped.significand ^= 1;
    EXPECT_FALSE(sameResult(third, flipped));
    EXPECT_FALSE(sameResult(flipped, third));
    EXPECT_FALSE(sameResult(defaultNaN(), third));
    EXPECT_FALSE(sameResult(third, defaultNaN()));
    EXPECT_FALSE(sameResult(zero(false), zero(true)));
    EXPECT_TRUE(sameResult(defaultNaN(), Extended{0x7FFF, 0xC000'0000'0000'0001}));
    // And the harness does see the native rounding modes: 1 - 2^-70 rounds differently.
    const Extended tiny = scaleByPowerOfTwo(fromInt32(1), -70);
    Extended nearest, chopped, down;
    {
        NativeRounding mode(Rounding::toNearestEven);
        nearest = native(Operation::subtract, fromInt32(1), tiny);
    }
    {
        NativeRounding mode(Rounding::towardZero);
        chopped = native(Operation::subtract, fromInt32(1), tiny);
    }
    {
        NativeRounding mode(Rounding::towardMinusInfinity);
        down = native(Operation::subtract, fromInt32(1), tiny);
    }
    EXPECT_EQ(nearest, fromInt32(1));
    EXPECT_EQ(chopped, (Extended{0x3FFE, 0xFFFF'FFFF'FFFF'FFFF}));
    EXPECT_EQ(down, chopped);
    // The misrounded flip of a whole sample is caught too.
    OperandGenerator gen(99);
    int caught = 0;
    int tried = 0;
    for (int i = 0; i < 1000; ++i) {
        const Extended a = gen.operand();
        const Extended b = gen.operand();
        const Extended x = native(Operation::multiply, a, b);
        if (isNaN(x)) continue;
        Extended wrong = x;
        wrong.significand ^= 1;
        ++tried;
        if (!sameResult(x, wrong)) ++caught;
    }
    EXPECT_EQ(caught, tried);
#endif
}

// Each operation over its own sample, in every rounding mode.
struct OperationSample {
    Operation operation;
    std::uint64_t seed;
};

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
                             return std::string(testing::operationName(info.param.operation));
                         });

// Which of two quiet NaNs comes out, bit for bit (the sampled comparison takes
// every NaN for every other).
TEST(ExtendedX87, OfTwoQuietNaNsTheSameOneComesOut) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    const Extended nans[] = {
        Extended{0x7FFF, 0xC000'0000'0000'1234}, Extended{0xFFFF, 0xC000'0000'0000'1234},
        Extended{0x7FFF, 0xC000'0000'0000'1235}, Extended{0xFFFF, 0xC000'0000'0000'1235},
        defaultNaN(),                            Extended{0x7FFF, 0xC000'0000'0000'0000},
    };
    for (const Operation op : {Operation::add, Operation::subtract, Operation::multiply, Operation::divide}) {
        for (const Extended a : nans) {
            for (const Extended b : nans) {
                EXPECT_EQ(describe(testing::apply(op, a, b, Rounding::toNearestEven)), describe(native(op, a, b)))
                    << testing::operationName(op) << " a=" << describe(a) << " b=" << describe(b);
            }
        }
    }
#endif
}

TEST(ExtendedX87, ToDouble) {
    ZENTOB_REQUIRE_X87();
#if ZENTOB_HAVE_X87
    OperandGenerator gen(7000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation * 2; ++i) {
        const Extended a = gen.doubleOperand();
        const double expected = nativeToDouble(a);
        const double actual = toDouble(a);
        if (!testing::sameDouble(expected, actual) && ++failures <= 10) {
            ADD_FAILURE() << "toDouble a=" << describe(a) << " x87=" << testing::describeDouble(expected)
                          << " ours=" << testing::describeDouble(actual);
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(toDouble(defaultNaN())), 0xFFF8'0000'0000'0000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(nativeToDouble(defaultNaN())), 0xFFF8'0000'0000'0000u);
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
        if (!sameResult(expected, actual) && ++failures <= 10) {
            ADD_FAILURE() << "fromDouble " << testing::describeDouble(d) << " x87=" << describe(expected)
                          << " ours=" << describe(actual);
        }
        // A NaN stays a NaN, quieted, with its payload's top bits where the unit puts them.
        if (d != d && !(isNaN(actual) && actual == expected) && ++failures <= 10) {
            ADD_FAILURE() << "fromDouble NaN " << testing::describeDouble(d) << " x87=" << describe(expected)
                          << " ours=" << describe(actual);
        }
    }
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
        switch (gen.uniform(0, 4)) {
            case 0: power = gen.uniform(-70, 70); break;
            case 1: power = gen.uniform(-33000, 33000); break;
            case 2: power = static_cast<std::int32_t>(gen.bits()); break;
            case 3: power = gen.chance(50) ? 0x7FFFFFFF : -0x7FFFFFFF - 1; break;
            default: {
                // land near the underflow boundary or the top of the range
                const int target = gen.chance(50) ? gen.uniform(testing::minNormal - 66, testing::minNormal + 1)
                                                  : gen.uniform(testing::bias - 1, testing::bias + 1);
                power = isNaN(a) || isInfinite(a) || isZero(a) ? 0 : target - testing::unbiasedExponent(a);
                break;
            }
        }
        const Extended expected = nativeScale(a, power);
        const Extended actual = scaleByPowerOfTwo(a, power);
        if (!sameResult(expected, actual) && ++failures <= 10) {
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
        const bool less = x < y, lessEqual = x <= y, equal = x == y, greater = x > y;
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
