/*
 * Checks scanRecordLengthOption against a table of tail strings, one test per row. Each row feeds
 * the scan its string, and the test body compares the result with the error number and length
 * stored beside it.
 */
#include "support/record_length_option.hpp"
#include "support/error_numbers.hpp"

#include <gtest/gtest.h>

namespace zentob::support {
namespace {

struct OptionCase {
    const char* tail;
    // Compared only when errorNumber is 0, so the 0 in failing rows is a filler.
    std::uint32_t recordLength;
    std::int16_t errorNumber;
};

// Googletest finds this by argument-dependent lookup, so it must stay in OptionCase's namespace.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << '"' << c.tail << '"'; }

class RecordLengthOptionScan : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RecordLengthOptionScan, FindsTheOptionAnywhereInTheTail) {
    const OptionCase& c = GetParam();
    const RecordLengthOption option = scanRecordLengthOption(c.tail);
    EXPECT_EQ(option.errorNumber, c.errorNumber) << '"' << c.tail << '"';
    if (c.errorNumber == 0) {
        EXPECT_EQ(option.recordLength, c.recordLength) << '"' << c.tail << '"';
    }
}

// Without digits after /R the scan moves on, so "/Rx /R300" gives 300, and 1024 results if nothing
// matches. The first number wins: "/R5 /R0" gives 5. 65527 passes and 65528 is too large, yet
// 2147483650 expects errorBadRecordLength, unlike 2147483649.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordLengthOptionScan,
    ::testing::Values(OptionCase{"", 1024, 0}, OptionCase{"   ", 1024, 0}, OptionCase{"/R2000", 2000, 0},
                      OptionCase{"/r2000", 2000, 0}, OptionCase{"/R 2000", 2000, 0},
                      OptionCase{"x /R2000abc", 2000, 0}, OptionCase{"abc /r2000", 2000, 0},
                      OptionCase{"/Rx /R300", 300, 0}, OptionCase{"/R/R300", 300, 0}, OptionCase{"/R", 1024, 0},
                      OptionCase{"/R   ", 1024, 0}, OptionCase{"/X5", 1024, 0}, OptionCase{"R5 /", 1024, 0},
                      OptionCase{"/R0", 0, support::errorBadRecordLength}, OptionCase{"/R000", 0, support::errorBadRecordLength}, OptionCase{"/R007", 7, 0},
                      OptionCase{"/R99999999999", 0, support::errorBadRecordLength}, OptionCase{"/R2147483649", 0, support::errorRecordLengthTooLarge},
                      OptionCase{"/R21474836490", 0, support::errorBadRecordLength},
                      OptionCase{"/R2147483650", 0, support::errorBadRecordLength},
                      OptionCase{"/R2147483659", 0, support::errorBadRecordLength}, OptionCase{"/R65528", 0, support::errorRecordLengthTooLarge},
                      OptionCase{"/R65527", 65527, 0}, OptionCase{"/R1", 1, 0}, OptionCase{"/R5 /R0", 5, 0}));

}  // namespace
}  // namespace zentob::support
