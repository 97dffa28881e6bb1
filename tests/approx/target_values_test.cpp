// The targets, bit for bit: the published table, and MPFR carrying out the same
// steps and roundings at 64 bits for every operand the dialogue can deliver.
#include "approx/target_values.hpp"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "approx/every_target_operand.hpp"
#include "reference/mpfr_number.hpp"

namespace zentob::approx {
namespace {

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

struct TargetCase {
    std::int32_t choice;
    std::int32_t operand;
    std::uint64_t bits;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << "choice " << c.choice << " operand " << c.operand; }

class PublishedTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PublishedTargets, AreReproducedBitForBit) {
    const TargetCase& c = GetParam();
    ASSERT_NE(targetOfChoice(c.choice), nullptr);
    EXPECT_EQ(bitsOf(computeTarget(targetOfChoice(c.choice)->kind, c.operand)), c.bits)
        << "choice " << c.choice << " operand " << c.operand;
}

// choice 3 with a negative operand yields the default NaN; its report is checked end to end.
INSTANTIATE_TEST_SUITE_P(
    Table, PublishedTargets,
    ::testing::Values(TargetCase{1, 0, 0x3FF0000000000000}, TargetCase{1, 1, 0x400921FB54442D18},
                      TargetCase{1, 2, 0x4023BD3CC9BE45DE}, TargetCase{1, 9, 0x40DD1C465B7AABB8},
                      TargetCase{1, -1, 0x3FD45F306DC9C883}, TargetCase{1, -9, 0x3F01969364D15D6C},
                      TargetCase{1, 50, 0x4517D4E683979E26}, TargetCase{2, 0, 0x3FF0000000000000},
                      TargetCase{2, 1, 0x4005BF0A8B145769}, TargetCase{2, 9, 0x40BFA7157C470F82},
                      TargetCase{2, -9, 0x3F202CF22526545A}, TargetCase{2, 67, 0x45F94A90DB0D6FE3},
                      TargetCase{3, 0, 0x0000000000000000}, TargetCase{3, 2, 0x3FF6A09E667F3BCD},
                      TargetCase{3, 4, 0x4000000000000000}, TargetCase{3, 99, 0x4023E655EEFE1367},
                      TargetCase{3, -1, 0xFFF8000000000000}));

// The square root of a zero is +0 without a root being taken, whatever the zero's sign.
TEST(SquareRootRoutine, ZeroOfEitherSignGivesPlusZero) {
    EXPECT_EQ(approx::squareRoot(numeric::zero(false)), numeric::zero(false));
    EXPECT_EQ(approx::squareRoot(numeric::zero(true)), numeric::zero(false));
}

// Only a negative square root lies outside its routine's domain.
TEST(DomainOfTheRoutines, IsLeftOnlyByANegativeSquareRoot) {
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        EXPECT_EQ(isOutsideDomain(each.kind(), each.operand), each.kind() == TargetKind::squareRoot && each.operand < 0)
            << each;
    }
}

// high:low * 2^-scale, exactly.
void setFromSignificand(mpfr_ptr value, unsigned long high, unsigned long low, unsigned long scale) {
    mpfr_set_ui(value, high, MPFR_RNDN);
    mpfr_mul_2ui(value, value, 32, MPFR_RNDN);
    mpfr_add_ui(value, value, low, MPFR_RNDN);
    mpfr_div_2ui(value, value, scale, MPFR_RNDN);
}

// MPFR at 64 bits, every operation rounded once, in the order the program uses.
class StepReference {
public:
    StepReference() {
        for (mpfr_t* v : {&l_, &y_, &k_, &f_, &t_, &u_, &r_, &one_}) mpfr_init2(*v, 64);
        mpfr_set_ui(one_, 1, MPFR_RNDN);
    }
    ~StepReference() {
        for (mpfr_t* v : {&l_, &y_, &k_, &f_, &t_, &u_, &r_, &one_}) mpfr_clear(*v);
    }
    StepReference(const StepReference&) = delete;
    StepReference& operator=(const StepReference&) = delete;

    double piPower(std::int32_t n) {
        if (n == 0) return 1.0;
        setFromSignificand(l_, 0xC90FDAA2u, 0x2168C235u, 62);  // approx::pi, exactly
        mpfr_log2(l_, l_, MPFR_RNDN);
        mpfr_mul_si(y_, l_, n < 0 ? -n : n, MPFR_RNDN);
        powerOfTwo();
        if (n < 0) mpfr_ui_div(r_, 1, r_, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }

    double ePower(std::int32_t n) {
        if (n == 0) return 1.0;
        setFromSignificand(l_, 0xB8AA3B29u, 0x5C17F0BCu, 63);  // approx::log2e, exactly
        mpfr_mul_si(y_, l_, n, MPFR_RNDN);
        powerOfTwo();
        return mpfr_get_d(r_, MPFR_RNDN);
    }

    double squareRoot(std::int32_t n) {
        mpfr_set_si(r_, n, MPFR_RNDN);
        mpfr_sqrt(r_, r_, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }

private:
    void powerOfTwo() {
        mpfr_floor(k_, y_);
        mpfr_sub(f_, y_, k_, MPFR_RNDN);  // exact
        mpfr_div_2ui(f_, f_, 1, MPFR_RNDN);
        // 2^(f/2) - 1 correctly rounded: evaluate wide, round once.
        reference::MpfrNumber wide(256);
        mpfr_exp2(wide.get(), f_, MPFR_RNDN);
        mpfr_sub_ui(wide.get(), wide.get(), 1, MPFR_RNDN);
        mpfr_set(t_, wide.get(), MPFR_RNDN);
        mpfr_add(u_, t_, one_, MPFR_RNDN);
        mpfr_mul(r_, u_, u_, MPFR_RNDN);
        mpfr_mul_2si(r_, r_, mpfr_get_si(k_, MPFR_RNDN), MPFR_RNDN);
    }

    mpfr_t l_, y_, k_, f_, t_, u_, r_, one_;
};

TEST(TargetsAgainstMpfr, EveryOperandOfEveryChoice) {
    StepReference reference;
    for (const std::int32_t operand : testing::everyFieldOperand()) {
        EXPECT_EQ(bitsOf(computeTarget(TargetKind::piPower, operand)), bitsOf(reference.piPower(operand)))
            << "pi^" << operand;
        EXPECT_EQ(bitsOf(computeTarget(TargetKind::ePower, operand)), bitsOf(reference.ePower(operand)))
            << "e^" << operand;
        if (operand >= 0) {
            EXPECT_EQ(bitsOf(computeTarget(TargetKind::squareRoot, operand)), bitsOf(reference.squareRoot(operand)))
                << "sqrt " << operand;
        }
    }
}

// The compiler's table of powers against the same steps taken at run time,
// for every operand the dialogue can deliver and for operands beyond the table.
TEST(TabulatedTargets, AreTheTargetsEvaluatedNow) {
    for (std::int32_t operand = -40; operand <= 140; ++operand) {
        for (const TargetRow& row : targetRows) {
            if (isOutsideDomain(row.kind, operand)) continue;
            EXPECT_EQ(bitsOf(computeTarget(row.kind, operand)), bitsOf(computeTargetGeneral(row.kind, operand)))
                << "choice " << row.menuChoice << " operand " << operand;
        }
    }
}

TEST(TargetsAgainstMpfr, TheTwoOperandsWhoseTargetIsNotTheNearestDouble) {
    // The exact pi^50 and e^67 lie just beside a midpoint; the extended steps
    // carry the result across it, and MPFR's correctly rounded value shows it.
    reference::MpfrNumber exactNumber(53), piNumber(300);
    mpfr_ptr exact = exactNumber.get();
    mpfr_ptr pi = piNumber.get();
    setFromSignificand(pi, 0xC90FDAA2u, 0x2168C235u, 62);
    mpfr_pow_ui(pi, pi, 50, MPFR_RNDN);
    mpfr_set(exact, pi, MPFR_RNDN);
    EXPECT_EQ(bitsOf(mpfr_get_d(exact, MPFR_RNDN)) + 1, bitsOf(computeTarget(TargetKind::piPower, 50)));
    mpfr_set_ui(pi, 67, MPFR_RNDN);
    mpfr_exp(pi, pi, MPFR_RNDN);
    mpfr_set(exact, pi, MPFR_RNDN);
    EXPECT_EQ(bitsOf(mpfr_get_d(exact, MPFR_RNDN)) + 1, bitsOf(computeTarget(TargetKind::ePower, 67)));
}

}  // namespace
}  // namespace zentob::approx
