// Agreement of the software extended real with MPFR, on every host.
//
// MPFR writes a number as m * 2^e with 1/2 <= m < 1. The 80-bit format's largest
// finite value is (2 - 2^-63) * 2^16383 = m * 2^16384, so emax = 16384; its smallest
// denormal is 2^-16445 = 1/2 * 2^-16444, so emin = -16444. With precision 64, that
// range, mpfr_check_range and mpfr_subnormalize after each operation, MPFR rounds like
// the x87 unit with all exceptions masked (the test ExponentRange checks the ends).
// For toDouble the same is done with precision 53 and the double range
// (emin = -1073, emax = 1024).

#include <gtest/gtest.h>
#include <mpfr.h>

#include "reference/mpfr_number.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <random>
#include <tuple>
#include <vector>

#include "numeric/extended.hpp"
#include "numeric/extended_test_support.hpp"

namespace zentob::numeric {
namespace {

using testing::describe;
using testing::Operation;
using testing::OperandGenerator;
using testing::sameResult;

constexpr int casesPerOperation = 100'000;

constexpr mpfr_exp_t extendedEmin = -16444;
constexpr mpfr_exp_t extendedEmax = 16384;
constexpr mpfr_exp_t doubleEmin = -1073;
constexpr mpfr_exp_t doubleEmax = 1024;

mpfr_rnd_t mpfrMode(Rounding r) {
    switch (r) {
        case Rounding::toNearestEven: return MPFR_RNDN;
        case Rounding::towardZero: return MPFR_RNDZ;
        case Rounding::towardMinusInfinity: return MPFR_RNDD;
    }
    return MPFR_RNDN;
}

// Sets an exponent range for the lifetime of the object.
class ExponentRange {
public:
    ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~ExponentRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExponentRange(const ExponentRange&) = delete;
    ExponentRange& operator=(const ExponentRange&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

using Number = reference::MpfrNumber;

// x into target (precision 64, exact) within the extended range; or, with rounding
// (in the current range, subnormalised), into a narrower target.
void toMpfr(mpfr_ptr target, Extended x, mpfr_rnd_t rnd = MPFR_RNDN) {
    const int sign = signBit(x) ? -1 : 1;
    if (isNaN(x)) {
        mpfr_set_nan(target);
        return;
    }
    if (isInfinite(x)) {
        mpfr_set_inf(target, sign);
        return;
    }
    if (isZero(x)) {
        mpfr_set_zero(target, sign);
        return;
    }
    const int field = x.signExponent & 0x7FFF;
    const long power = (field == 0 ? 1 : field) - extendedExponentBias - 63;
    static Number significand(64);
    mpfr_set_uj(significand.get(), x.significand, MPFR_RNDN);  // exact
    if (sign < 0) mpfr_neg(significand.get(), significand.get(), MPFR_RNDN);
    int inexact = mpfr_mul_2si(target, significand.get(), power, rnd);
    inexact = mpfr_check_range(target, inexact, rnd);
    mpfr_subnormalize(target, inexact, rnd);
}

Extended fromMpfr(mpfr_srcptr value) {
    if (mpfr_nan_p(value)) return defaultNaN();
    const bool negative = mpfr_signbit(value) != 0;
    if (mpfr_inf_p(value)) return infinity(negative);
    if (mpfr_zero_p(value)) return zero(negative);
    const mpfr_exp_t e = mpfr_get_exp(value);  // value = m * 2^e, 1/2 <= m < 1
    static Number scaled(64);
    mpfr_abs(scaled.get(), value, MPFR_RNDN);
    mpfr_mul_2si(scaled.get(), scaled.get(), 64 - e, MPFR_RNDN);  // exact, in [2^63, 2^64)
    const std::uint64_t significand = mpfr_get_uj(scaled.get(), MPFR_RNDZ);
    const long exponent = e - 1;  // of the form 1.fff * 2^exponent
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (exponent >= testing::minNormal) {
        return Extended{static_cast<std::uint16_t>(sign | (exponent + extendedExponentBias)), significand};
    }
    const long shift = testing::minNormal - exponent;
    EXPECT_LT(shift, 64);
    EXPECT_EQ(significand & ((std::uint64_t{1} << shift) - 1), 0u) << "not subnormalised";
    return Extended{sign, significand >> shift};
}

Extended mpfrOperation(Operation op, Extended a, Extended b, Rounding rounding) {
    const mpfr_rnd_t rnd = mpfrMode(rounding);
    static Number x, y, r;  // kept: initialising MPFR numbers allocates
    toMpfr(x.get(), a);
    toMpfr(y.get(), b);
    int inexact = 0;
    switch (op) {
        case Operation::add: inexact = mpfr_add(r.get(), x.get(), y.get(), rnd); break;
        case Operation::subtract: inexact = mpfr_sub(r.get(), x.get(), y.get(), rnd); break;
        case Operation::multiply: inexact = mpfr_mul(r.get(), x.get(), y.get(), rnd); break;
        case Operation::divide: inexact = mpfr_div(r.get(), x.get(), y.get(), rnd); break;
        case Operation::squareRoot: inexact = mpfr_sqrt(r.get(), x.get(), rnd); break;
        case Operation::roundToIntegral: {
            inexact = mpfr_rint(r.get(), x.get(), rnd);  // MPFR_RNDN: ties to even
            break;
        }
    }
    inexact = mpfr_check_range(r.get(), inexact, rnd);
    mpfr_subnormalize(r.get(), inexact, rnd);
    return fromMpfr(r.get());
}

double mpfrToDouble(Extended a) {
    if (isNaN(a)) return std::bit_cast<double>(std::uint64_t{0x7FF8'0000'0000'0000});
    const ExponentRange range(doubleEmin, doubleEmax);
    static Number d(53);
    toMpfr(d.get(), a, MPFR_RNDN);  // one rounding to the double grid, subnormals included
    return mpfr_get_d(d.get(), MPFR_RNDN);  // exact
}

class ExtendedMpfr : public ::testing::Test {
protected:
    void SetUp() override {
        mpfr_set_emin(extendedEmin);
        mpfr_set_emax(extendedEmax);
    }
    void TearDown() override {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
};

void checkOperation(Operation op, std::uint64_t seed) {
    for (Rounding rounding : testing::allRoundings) {
        OperandGenerator gen(seed + static_cast<int>(rounding));
        int failures = 0;
        for (int i = 0; i < casesPerOperation; ++i) {
            Extended a, b;
            switch (op) {
                case Operation::squareRoot: a = b = gen.rootOperand(); break;
                case Operation::roundToIntegral: a = b = gen.integralOperand(); break;
                default: std::tie(a, b) = gen.binaryPair(op); break;
            }
            // MPFR has no signalling NaN: those operands are left to the x87 test.
            if (isNaN(a) || isNaN(b)) continue;
            const Extended expected = mpfrOperation(op, a, b, rounding);
            const Extended actual = testing::apply(op, a, b, rounding);
            if (!sameResult(expected, actual) && ++failures <= 10) {
                ADD_FAILURE() << testing::operationName(op) << " " << testing::roundingName(rounding)
                              << " a=" << describe(a) << " b=" << describe(b) << " mpfr=" << describe(expected)
                              << " ours=" << describe(actual);
            }
        }
        EXPECT_EQ(failures, 0) << testing::operationName(op) << " " << testing::roundingName(rounding);
    }
}

TEST_F(ExtendedMpfr, ExponentRange) {
    // The ends of the format are the ends of MPFR's range, and conversion both ways
    // is exact there.
    const Extended largest{0x7FFE, 0xFFFF'FFFF'FFFF'FFFF};
    const Extended smallestDenormal{0x0000, 1};
    const Extended smallestNormal{0x0001, 0x8000'0000'0000'0000};
    Number x;
    mpfr_set_inf(x.get(), 1);
    mpfr_nextbelow(x.get());
    EXPECT_EQ(fromMpfr(x.get()), largest);
    mpfr_set_zero(x.get(), 1);
    mpfr_nextabove(x.get());  // 1/2 * 2^emin, the smallest positive number
    EXPECT_EQ(fromMpfr(x.get()), smallestDenormal);
    toMpfr(x.get(), smallestNormal);
    EXPECT_EQ(mpfr_get_exp(x.get()), -16381);
    EXPECT_EQ(fromMpfr(x.get()), smallestNormal);
    // Past the top: overflow. Half the smallest denormal: to even, that is zero;
    // just above it: the smallest denormal.
    EXPECT_EQ(mpfrOperation(Operation::multiply, largest, fromInt32(2), Rounding::toNearestEven), infinity(false));
    EXPECT_EQ(mpfrOperation(Operation::multiply, largest, fromInt32(2), Rounding::towardZero), largest);
    const Extended half{0x3FFE, 0x8000'0000'0000'0000};
    const Extended justAboveHalf{0x3FFE, 0x8000'0000'0000'0001};
    EXPECT_EQ(mpfrOperation(Operation::multiply, smallestDenormal, half, Rounding::toNearestEven), zero(false));
    EXPECT_EQ(mpfrOperation(Operation::multiply, smallestDenormal, justAboveHalf, Rounding::toNearestEven),
              smallestDenormal);
    EXPECT_EQ(multiply(smallestDenormal, half), zero(false));
    EXPECT_EQ(multiply(smallestDenormal, justAboveHalf), smallestDenormal);
    // 1.5 * smallest denormal: a tie, to even gives 2 * smallest denormal.
    const Extended threeHalves{0x3FFF, 0xC000'0000'0000'0000};
    EXPECT_EQ(mpfrOperation(Operation::multiply, smallestDenormal, threeHalves, Rounding::toNearestEven),
              (Extended{0x0000, 2}));
    // The largest denormal times (1 + 2^-63) rounds up to the smallest normal.
    const Extended largestDenormal{0x0000, 0x7FFF'FFFF'FFFF'FFFF};
    const Extended onePlus{0x3FFF, 0x8000'0000'0000'0001};
    EXPECT_EQ(mpfrOperation(Operation::multiply, largestDenormal, onePlus, Rounding::toNearestEven), smallestNormal);
#if defined(__x86_64__) || defined(__i386__)
    // The same ends as the x87 unit knows them.
    static_assert(sizeof(long double) >= 10);
    auto native = [](long double v) {
        Extended e;
        std::memcpy(&e.significand, &v, 8);
        std::memcpy(&e.signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
        return e;
    };
    EXPECT_EQ(native(__LDBL_MAX__), largest);
    EXPECT_EQ(native(__LDBL_MIN__), smallestNormal);
    EXPECT_EQ(native(__LDBL_DENORM_MIN__), smallestDenormal);
    volatile long double tiny = __LDBL_DENORM_MIN__;
    volatile long double factor = 1.5L;
    EXPECT_EQ(native(tiny * factor), (Extended{0x0000, 2}));
#endif
}

TEST_F(ExtendedMpfr, Add) { checkOperation(Operation::add, 11000); }
TEST_F(ExtendedMpfr, Subtract) { checkOperation(Operation::subtract, 12000); }
TEST_F(ExtendedMpfr, Multiply) { checkOperation(Operation::multiply, 13000); }
TEST_F(ExtendedMpfr, Divide) { checkOperation(Operation::divide, 14000); }
TEST_F(ExtendedMpfr, SquareRoot) { checkOperation(Operation::squareRoot, 15000); }
TEST_F(ExtendedMpfr, RoundToIntegral) { checkOperation(Operation::roundToIntegral, 16000); }

TEST_F(ExtendedMpfr, ToDouble) {
    OperandGenerator gen(17000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation * 3; ++i) {
        const Extended a = gen.doubleOperand();
        const double expected = mpfrToDouble(a);
        const double actual = toDouble(a);
        if (!testing::sameDouble(expected, actual) && ++failures <= 10) {
            ADD_FAILURE() << "toDouble a=" << describe(a) << " mpfr=" << testing::describeDouble(expected)
                          << " ours=" << testing::describeDouble(actual);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(ExtendedMpfr, FromDoubleIsExact) {
    OperandGenerator gen(18000);
    int failures = 0;
    for (int i = 0; i < casesPerOperation; ++i) {
        std::uint64_t bits = gen.bits();
        if (gen.chance(20)) bits &= 0x800F'FFFF'FFFF'FFFF >> gen.uniform(0, 52);
        const double d = std::bit_cast<double>(bits);
        if (d != d) continue;
        Number x;
        mpfr_set_d(x.get(), d, MPFR_RNDN);  // exact at precision 64
        if (!(fromMpfr(x.get()) == fromDouble(d)) && ++failures <= 10) {
            ADD_FAILURE() << "fromDouble " << testing::describeDouble(d);
        }
        if (!testing::sameDouble(d, toDouble(fromDouble(d))) && ++failures <= 10) {
            ADD_FAILURE() << "round trip " << testing::describeDouble(d);
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace zentob::numeric

namespace zentob::numeric {
namespace {

// The quotient of two 32-bit integers, formed without the operands, against MPFR.
TEST_F(ExtendedMpfr, DivideIntegers) {
    std::mt19937_64 random(17000);
    const std::int32_t edges[] = {0, 1, -1, 2, 3, 7, 10, 113, 355, 65536, -65537, 2147483647, -2147483647,
                                  -2147483647 - 1};
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::int32_t a : edges) {
        for (std::int32_t b : edges) pairs.emplace_back(a, b);
    }
    for (int i = 0; i < 100000; ++i) {
        const int bits = static_cast<int>(random() % 32);
        const auto a = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()) >> (31 - bits % 31));
        const auto b = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
        pairs.emplace_back(random() % 2 ? a : -a, b);
    }
    Number x, y, q;
    for (Rounding rounding : testing::allRoundings) {
        int failures = 0;
        for (const auto& [a, b] : pairs) {
            const Extended ours = divideIntegers(a, b, rounding);
            // Same as through the operands, specials included (a zero divisor, a zero dividend).
            const Extended general = divide(fromInt32(a), fromInt32(b), rounding);
            if (!sameResult(general, ours) && ++failures <= 10) {
                ADD_FAILURE() << a << "/" << b << " general=" << describe(general) << " ours=" << describe(ours);
            }
            if (b == 0) continue;
            mpfr_set_si(x.get(), a, MPFR_RNDN);
            mpfr_set_si(y.get(), b, MPFR_RNDN);
            mpfr_div(q.get(), x.get(), y.get(), mpfrMode(rounding));
            if (!sameResult(fromMpfr(q.get()), ours) && ++failures <= 10) {
                ADD_FAILURE() << a << "/" << b << " mpfr=" << describe(fromMpfr(q.get())) << " ours=" << describe(ours);
            }
        }
        EXPECT_EQ(failures, 0) << testing::roundingName(rounding);
    }
}

}  // namespace
}  // namespace zentob::numeric
