/*
 * Checks how convertIntegerField reads a number from the first columns of an input line, against
 * literal expected results. The parameterised test reads one line at widths 1 and 2, so a pair of
 * outcomes shows how the same text changes meaning once a second column counts. The plain test
 * then loops over its own cases for wider fields. Both compare the error number first and look at
 * the value only when no error is expected.
 */
#include "console/integer_field.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zentob::console {
namespace {

constexpr std::int16_t notAllowed = support::errorCharacterNotAllowed;  // a character the field cannot hold
constexpr std::int16_t signLast = support::errorSignInLastColumn;     // a sign in the last column

// The 0 that failure() puts in value is a filler: the tests skip the value when errorNumber is
// nonzero, so it sets no rule for what a failed conversion returns.
struct Outcome {
    std::int32_t value;
    std::int16_t errorNumber;
};

struct FieldCase {
    std::string line;
    Outcome widthOne;
    Outcome widthTwo;
};

Outcome value(std::int32_t v) { return {v, 0}; }
Outcome failure(std::int16_t e) { return {0, e}; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. PrintToString escapes control characters, which keeps the cases with a NUL or \x1a
// readable.
void PrintTo(const FieldCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.line); }

class IntegerFieldConversion : public ::testing::TestWithParam<FieldCase> {};

TEST_P(IntegerFieldConversion, ReadsTheFixedColumns) {
    const FieldCase& c = GetParam();
    const IntegerFieldValue one = convertIntegerField(c.line, 1);
    const IntegerFieldValue two = convertIntegerField(c.line, 2);
    EXPECT_EQ(one.errorNumber, c.widthOne.errorNumber) << "width 1, line \"" << c.line << '"';
    if (c.widthOne.errorNumber == 0) {
        EXPECT_EQ(one.value, c.widthOne.value) << "width 1, line \"" << c.line << '"';
    }
    EXPECT_EQ(two.errorNumber, c.widthTwo.errorNumber) << "width 2, line \"" << c.line << '"';
    if (c.widthTwo.errorNumber == 0) {
        EXPECT_EQ(two.value, c.widthTwo.value) << "width 2, line \"" << c.line << '"';
    }
}

// At width 1 "-5" fails because the sign fills the last column; at width 2 it is -5. A comma ends
// the field, so ",7" is 0 at both widths. The NUL case needs the string constructor with a length:
// a plain literal would give an empty line, which expects 0.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerFieldConversion,
    ::testing::Values(FieldCase{"", value(0), value(0)}, FieldCase{" ", value(0), value(0)},
                      FieldCase{"0", value(0), value(0)}, FieldCase{"1", value(1), value(1)},
                      FieldCase{"9", value(9), value(9)}, FieldCase{"12", value(1), value(12)},
                      FieldCase{"99", value(9), value(99)}, FieldCase{"100", value(1), value(10)},
                      FieldCase{"07", value(0), value(7)}, FieldCase{"-", failure(signLast), failure(notAllowed)},
                      FieldCase{"-5", failure(signLast), value(-5)}, FieldCase{"-9", failure(signLast), value(-9)},
                      FieldCase{"-0", failure(signLast), value(0)}, FieldCase{"+7", failure(signLast), value(7)},
                      FieldCase{"5 ", value(5), value(5)}, FieldCase{" 5", value(0), value(5)},
                      FieldCase{"\t5", value(0), value(5)}, FieldCase{" -", value(0), failure(signLast)},
                      FieldCase{"- 5", failure(signLast), failure(notAllowed)},
                      FieldCase{"x", failure(notAllowed), failure(notAllowed)},
                      FieldCase{"1x", value(1), failure(notAllowed)}, FieldCase{"1.5", value(1), failure(notAllowed)},
                      FieldCase{"1-", value(1), failure(notAllowed)}, FieldCase{",", value(0), value(0)},
                      FieldCase{",7", value(0), value(0)}, FieldCase{"7,", value(7), value(7)},
                      FieldCase{"-,", failure(signLast), failure(notAllowed)},
                      FieldCase{"5\x1a", value(5), failure(notAllowed)},
                      FieldCase{std::string("\0", 1), failure(notAllowed), failure(notAllowed)},
                      FieldCase{"+", failure(signLast), failure(notAllowed)},
                      FieldCase{"\t\t", value(0), value(0)}));

// The dialogue's fields are one and two columns wide, where a blank after the
// first digit can only stand last; in a wider field the digits on both sides of
// a blank still make one number.
TEST(IntegerFieldConversion, BlanksBetweenDigitsOfAWiderFieldAreSkipped) {
    struct WideCase {
        std::string line;
        std::size_t width;
        Outcome outcome;
    };
    // "1 2" is 12 at width 3 but 1 at width 2, where the 2 lies outside the field. "1 x" fails, so
    // columns after a blank are still checked.
    for (const WideCase& c : {WideCase{"1 2", 3, value(12)}, WideCase{"1\t2", 3, value(12)},
                              WideCase{"-1 2", 4, value(-12)}, WideCase{"3  4", 4, value(34)},
                              WideCase{"1 2", 2, value(1)}, WideCase{"1 x", 3, failure(notAllowed)},
                              WideCase{"1 2,3", 5, value(12)}}) {
        const IntegerFieldValue got = convertIntegerField(c.line, c.width);
        EXPECT_EQ(got.errorNumber, c.outcome.errorNumber) << '"' << c.line << "\" width " << c.width;
        if (c.outcome.errorNumber == 0) {
            EXPECT_EQ(got.value, c.outcome.value) << '"' << c.line << "\" width " << c.width;
        }
    }
}

}  // namespace
}  // namespace zentob::console
