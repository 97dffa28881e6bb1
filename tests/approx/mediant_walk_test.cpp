// The mediant walk checked against exact arithmetic: every row's error is the
// true difference to within the roundings of the steps, errors strictly fall,
// and no continued-fraction convergent of the target is missed; and the fast
// walk against the general one, step for step and row for row.
#include "approx/mediant_walk.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <limits>
#include <new>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "approx/every_target_operand.hpp"
#include "approx/target_values.hpp"
#include "console/number_fields.hpp"
#include "reference/mpfr_number.hpp"
#include "support/message_file_path.hpp"

// Counts every allocation of the test process, to show the walk makes none.
namespace {
std::atomic<long> allocationCount{0};
}  // namespace

// The replaced operator new takes its memory from malloc, so free is its match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zentob::approx {
namespace {

std::vector<TableRowValues> walk(double target) {
    std::vector<TableRowValues> rows;
    rows.reserve(16384);
    walkMediantsFast(target, [&](const TableRowValues& row) { rows.push_back(row); });
    return rows;
}

struct Target {
    std::int32_t choice;
    std::int32_t operand;
    double value;
};

std::vector<Target> everyFiniteTargetBelowTwoToThe31() {
    static const char* const environment[] = {"\\vexlon.err=/nonexistent/zentob-tests/vexlon.err", nullptr};
    support::settleMessageFilePath(environment);
    std::vector<Target> targets;
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        if (approx::isOutsideDomain(each.kind(), each.operand)) continue;
        const double value = computeTarget(each.kind(), each.operand);
        if (value < static_cast<double>(numeratorLimit)) targets.push_back({each.menuChoice(), each.operand, value});
    }
    return targets;
}

// Continued-fraction convergents p/q of the exact rational value of a double.
std::vector<std::pair<numeric::UInt128, numeric::UInt128>> convergents(double target, double largestDenominator) {
    int exponent = 0;
    const double mantissa = std::frexp(target, &exponent);
    numeric::UInt128 numerator = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    numeric::UInt128 denominator = 1;
    int shift = 53 - exponent;
    while (shift < 0) {
        numerator <<= 1;
        ++shift;
    }
    while (shift > 0 && numerator % 2 == 0) {
        numerator >>= 1;
        --shift;
    }
    denominator <<= shift;
    std::vector<std::pair<numeric::UInt128, numeric::UInt128>> result;
    // p(-2)/q(-2) = 0/1 and p(-1)/q(-1) = 1/0 start the recurrence.
    numeric::UInt128 pMinus2 = 0, pMinus1 = 1, qMinus2 = 1, qMinus1 = 0;
    while (denominator != 0) {
        const numeric::UInt128 a = numerator / denominator;
        const numeric::UInt128 remainder = numerator % denominator;
        const numeric::UInt128 pk = a * pMinus1 + pMinus2;
        const numeric::UInt128 qk = a * qMinus1 + qMinus2;
        if (qk > static_cast<std::uint64_t>(largestDenominator)) break;  // an integer below 2^31
        result.emplace_back(pk, qk);
        pMinus2 = pMinus1;
        pMinus1 = pk;
        qMinus2 = qMinus1;
        qMinus1 = qk;
        numerator = denominator;
        denominator = remainder;
    }
    return result;
}

TEST(MediantWalk, RowsAgreeWithExactArithmeticAndImproveStrictly) {
    // Released on every path, an early ASSERT's return included.
    reference::MpfrNumber exactNumber(256), ratioNumber(256);
    mpfr_ptr exact = exactNumber.get();
    mpfr_ptr ratio = ratioNumber.get();
    for (const Target& t : everyFiniteTargetBelowTwoToThe31()) {
        const std::vector<TableRowValues> rows = walk(t.value);
        SCOPED_TRACE(::testing::Message() << "choice " << t.choice << " operand " << t.operand);
        ASSERT_FALSE(rows.empty());
        double previous = 1.0;
        for (const TableRowValues& row : rows) {
            ASSERT_GE(row.numerator, 0);
            ASSERT_GE(row.denominator, 1);
            mpfr_set_si(ratio, row.numerator, MPFR_RNDN);
            mpfr_div_si(ratio, ratio, row.denominator, MPFR_RNDN);
            mpfr_sub_d(exact, ratio, t.value, MPFR_RNDN);
            const double trueError = mpfr_get_d(exact, MPFR_RNDN);
            const double trueRatio = mpfr_get_d(ratio, MPFR_RNDN);
            // The quotient is rounded to 64 bits, the difference again, then to a double.
            const double allowed = std::ldexp(std::fabs(trueRatio), -63) + std::ldexp(std::fabs(trueError), -52);
            EXPECT_LE(std::fabs(row.signedError - trueError), allowed) << row.numerator << "/" << row.denominator;
            EXPECT_LE(std::fabs(row.ratio - trueRatio), std::ldexp(std::fabs(trueRatio), -52));
            EXPECT_LT(std::fabs(row.signedError), previous) << row.numerator << "/" << row.denominator;
            previous = std::fabs(row.signedError);
        }
        // Every convergent with a denominator above 1 up to the last row's is a row.
        const double lastDenominator = rows.back().denominator;
        for (const auto& [p, q] : convergents(t.value, lastDenominator)) {
            if (q <= 1) continue;
            bool found = false;
            for (const TableRowValues& row : rows) {
                found = found || (static_cast<numeric::UInt128>(row.numerator) == p &&
                                  static_cast<numeric::UInt128>(row.denominator) == q);
            }
            EXPECT_TRUE(found) << "convergent " << static_cast<unsigned long long>(p) << "/"
                               << static_cast<unsigned long long>(q);
        }
    }
}

TEST(MediantWalk, KnownSearches) {
    const std::vector<TableRowValues> pi = walk(computeTarget(TargetKind::piPower, 1));
    ASSERT_EQ(pi.size(), 182u);
    EXPECT_EQ(pi[4].numerator, 22);
    EXPECT_EQ(pi[4].denominator, 7);
    EXPECT_EQ(pi.back().numerator, 1881244168);
    EXPECT_EQ(pi.back().denominator, 598818617);
    EXPECT_LT(std::fabs(pi.back().signedError), endThreshold);

    const std::vector<TableRowValues> root2 = walk(computeTarget(TargetKind::squareRoot, 2));
    ASSERT_EQ(root2.size(), 36u);
    EXPECT_EQ(root2.back().numerator, 549964829);
    EXPECT_EQ(root2.back().denominator, 388883860);

    // pi^9 ends at the numerator limit, not at the threshold.
    const std::vector<TableRowValues> pi9 = walk(computeTarget(TargetKind::piPower, 9));
    ASSERT_EQ(pi9.size(), 25u);
    EXPECT_GE(std::fabs(pi9.back().signedError), endThreshold);

    const std::vector<TableRowValues> piMinus9 = walk(computeTarget(TargetKind::piPower, -9));
    ASSERT_EQ(piMinus9.size(), 14929u);
    EXPECT_EQ(piMinus9[0].numerator, 0);
    EXPECT_EQ(piMinus9[1].denominator, 14905);
    EXPECT_EQ(piMinus9.back().numerator, 29255);
    EXPECT_EQ(piMinus9.back().denominator, 872065201);

    const std::vector<TableRowValues> root4 = walk(computeTarget(TargetKind::squareRoot, 4));
    ASSERT_EQ(root4.size(), 1u);
    EXPECT_EQ(root4[0].numerator, 2);
    EXPECT_EQ(root4[0].signedError, 0.0);
}

TEST(MediantWalk, TargetsThatCannotBeApproximatedEndAtOnceWithoutARow) {
    // Not a number, 2^31 and above, and the largest values a 32-bit integer part allows.
    for (const double target : {std::nan(""), -std::nan(""), computeTarget(TargetKind::piPower, 19),
                                computeTarget(TargetKind::ePower, 22), 2147483648.0, 1.0e300, HUGE_VAL}) {
        EXPECT_TRUE(walk(target).empty()) << target;
    }
    // Just below 2^31 the walk still starts, and still never overflows.
    const std::vector<TableRowValues> rows = walk(2147483647.5);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].numerator, 2147483647);
    // 2^31 - 1 over 1 has no mediant within 32 bits with either bound: the
    // walk measures it alone.
    EXPECT_EQ(rows.size(), 1u);
    int steps = 0;
    walkMediantsFast(2147483647.5, [](const TableRowValues&) {}, [&](const Fraction&, const BestError&) { ++steps; });
    EXPECT_EQ(steps, 1);
}

// Everything a walk shows, in order: each step (its candidate and the best
// error with its far bound, as the observer sees them) and each row, as bits.
struct WalkEvents {
    std::vector<std::array<std::uint64_t, 5>> events;
    bool cutShort = false;
};

std::array<std::uint64_t, 5> stepEvent(const Fraction& candidate, const BestError& best) {
    return {1, static_cast<std::uint32_t>(candidate.numerator), static_cast<std::uint32_t>(candidate.denominator),
            std::bit_cast<std::uint64_t>(best.value()), std::bit_cast<std::uint64_t>(best.farBound())};
}

std::array<std::uint64_t, 5> rowEvent(const TableRowValues& row) {
    return {2, static_cast<std::uint32_t>(row.numerator), static_cast<std::uint32_t>(row.denominator),
            std::bit_cast<std::uint64_t>(row.ratio), std::bit_cast<std::uint64_t>(row.signedError)};
}

// Thrown by the observer to end a walk after its first steps.
struct EnoughSteps {};

// The walk's events up to stepLimit steps (a walk towards a target below
// about 2^-20 takes up to 2^31 steps, too many for the general arithmetic).
template <typename Walk>
WalkEvents eventsOf(Walk walk, double target, long stepLimit) {
    WalkEvents result;
    long steps = 0;
    try {
        walk(
            target, [&](const TableRowValues& row) { result.events.push_back(rowEvent(row)); },
            [&](const Fraction& candidate, const BestError& best) {
                if (steps++ == stepLimit) throw EnoughSteps{};
                result.events.push_back(stepEvent(candidate, best));
            });
    } catch (const EnoughSteps&) {
        result.cutShort = true;
    }
    return result;
}

::testing::AssertionResult sameWalks(double target, long stepLimit) {
    const WalkEvents fast = eventsOf(
        [](double t, auto&& sink, auto&& observe) { walkMediantsFast(t, sink, observe); }, target, stepLimit);
    const WalkEvents general = eventsOf(
        [](double t, auto&& sink, auto&& observe) { walkMediantsGeneral(t, sink, observe); }, target, stepLimit);
    const std::size_t common = std::min(fast.events.size(), general.events.size());
    std::size_t i = 0;
    while (i < common && fast.events[i] == general.events[i]) ++i;
    if (i == fast.events.size() && i == general.events.size() && fast.cutShort == general.cutShort) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    failure << "target " << std::hexfloat << target << std::defaultfloat << ": the walks part at event " << i << " of "
            << fast.events.size() << " (fast) and " << general.events.size() << " (general)";
    for (const auto* side : {&fast, &general}) {
        failure << (side == &fast ? "; fast " : "; general ");
        if (i < side->events.size()) {
            for (const std::uint64_t field : side->events[i]) failure << std::hex << field << " ";
        } else {
            failure << (side->cutShort ? "cut short" : "ended");
        }
    }
    return failure;
}

TEST(FastAndGeneralWalks, AgreeStepForStepOnEveryMenuTarget) {
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        // Every target, those the walk cannot approximate included.
        EXPECT_TRUE(sameWalks(computeTarget(each.kind(), each.operand), -1)) << each;
    }
}

TEST(FastAndGeneralWalks, AgreeStepForStepOnRandomTargets) {
    std::mt19937_64 random(8128);
    const auto randomTarget = [&](int lowestExponent, int highestExponent) {
        const int span = highestExponent - lowestExponent + 1;
        const int exponent = lowestExponent + static_cast<int>(random() % static_cast<std::uint64_t>(span));
        const double significand = 1.0 + static_cast<double>(random() >> 12) * 0x1p-52;
        return std::ldexp(significand, exponent);
    };
    // Whole walks, from 2^-16 (whose walks take about 2^16 steps) up to 2^31.
    for (int i = 0; i < 1500; ++i) {
        const double target = randomTarget(-16, 30);
        ASSERT_TRUE(sameWalks(target, -1));
    }
    // The first steps of targets from 2^-16 down past 2^-32, where every
    // quotient is no longer close to the target, to 2^-70.
    for (int i = 0; i < 300; ++i) {
        const double target = randomTarget(-70, -17);
        ASSERT_TRUE(sameWalks(target, 10000));
    }
    // Targets whose first row ends the walk (an error below the end threshold),
    // the subnormals among them, and the edges of the fast shapes and of the
    // numerator limit.
    for (int i = 0; i < 200; ++i) {
        const double target = randomTarget(-1074, -60);
        ASSERT_LT(target, endThreshold);
        ASSERT_TRUE(sameWalks(target, -1));
    }
    for (const double target : {0x1p-1074, 0x1p-1022, std::nextafter(endThreshold, 0.0), endThreshold,
                                std::nextafter(endThreshold, 1.0), std::nextafter(0x1p-32, 0.0), 0x1p-32,
                                std::nextafter(0x1p-32, 1.0), 0.5, 1.0, 2147483646.5,
                                std::nextafter(static_cast<double>(numeratorLimit), 0.0)}) {
        EXPECT_TRUE(sameWalks(target, 10000));
    }
}

TEST(MediantWalk, TheObserverSeesEveryStep) {
    // pi: 3/1, then 7/2 and 10/3 (no rows), 13/4 to 22/7 (rows), then
    // (3 + 22k)/(1 + 7k) below pi, up to 355/113 at k = 16.
    std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{3, 1},  {7, 2},  {10, 3}, {13, 4},
                                                                   {16, 5}, {19, 6}, {22, 7}};
    for (std::int32_t k = 1; k <= 16; ++k) expected.emplace_back(3 + 22 * k, 1 + 7 * k);
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    walkMediantsFast(
        computeTarget(TargetKind::piPower, 1), [](const TableRowValues&) {},
        [&](const Fraction& candidate, const BestError&) {
            if (seen.size() < expected.size()) seen.emplace_back(candidate.numerator, candidate.denominator);
        });
    EXPECT_EQ(seen, expected);

    // The searches of sqrt 2 and of pi^-9 take 45 and 29,851 steps.
    for (const auto& [kind, operand, steps] :
         {std::tuple{TargetKind::squareRoot, 2, 45L}, std::tuple{TargetKind::piPower, -9, 29851L}}) {
        long count = 0;
        walkMediantsFast(
            computeTarget(kind, operand), [](const TableRowValues&) {},
            [&](const Fraction&, const BestError&) { ++count; });
        EXPECT_EQ(count, steps) << "choice " << targetRow(kind).menuChoice << " operand " << operand;
    }
}

TEST(MediantWalk, SumsWithin32BitsAreTheExactSums) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    std::vector<std::int32_t> operands = {0, 1, -1, 2, -2, 1 << 30, -(1 << 30), static_cast<std::int32_t>(low),
                                          static_cast<std::int32_t>(low + 1), static_cast<std::int32_t>(high),
                                          static_cast<std::int32_t>(high - 1)};
    std::mt19937_64 random(4711);
    for (int i = 0; i < 200; ++i) operands.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(random())));
    for (const std::int32_t a : operands) {
        for (const std::int32_t b : operands) {
            const std::int64_t exact = std::int64_t{a} + b;
            const bool fits = exact >= low && exact <= high;
            std::int32_t sum = 0;
            ASSERT_EQ(addWithin32BitsFast(a, b, sum), fits) << a << " + " << b;
            if (fits) {
                ASSERT_EQ(sum, exact) << a << " + " << b;
            }
            std::int32_t generalSum = 0;
            ASSERT_EQ(addWithin32BitsGeneral(a, b, generalSum), fits) << a << " + " << b;
            if (fits) {
                ASSERT_EQ(generalSum, exact) << a << " + " << b;
            }
        }
    }
}

TEST(MediantWalk, AllocatesNothingWhileWalkingAndFormatting) {
    const double target = computeTarget(TargetKind::piPower, -9);
    std::size_t characters = 0;
    const long before = allocationCount.load();
    walkMediantsFast(target, [&](const TableRowValues& row) {
        characters += console::formatInteger32(row.numerator).size() + console::formatReal64(row.ratio).size() +
                      console::formatReal64(row.signedError).size();
    });
    EXPECT_EQ(allocationCount.load(), before);
    EXPECT_EQ(characters, 14929u * (11 + 25 + 25));
}

}  // namespace
}  // namespace zentob::approx
