#include "support/error_numbers.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "support/reportable_error_numbers.hpp"

namespace zentob::support {
namespace {

// Each name must keep its number. Some of them (the record buffer's 3071) no
// test can provoke, so their numbers are pinned here.
TEST(ErrorNumbers, EachNameKeepsTheNumberItIsKnownBy) {
    for (const ReportableErrorNumber& reportable : reportableErrorNumbers) {
        EXPECT_EQ(reportable.name, reportable.number);
    }
}

// A number added to error_numbers.hpp and not to the tests' list would go
// unpinned and unlooked-up in the shipped message file.
TEST(ErrorNumbers, TheTestsListEveryNumberTheHeaderNames) {
    std::ifstream header(ZENTOB_SOURCE_DIR "/src/support/error_numbers.hpp");
    ASSERT_TRUE(header.is_open());
    std::size_t named = 0;
    for (std::string line; std::getline(header, line);) {
        if (line.rfind("inline constexpr ErrorNumber ", 0) == 0) ++named;
    }
    EXPECT_EQ(named, reportableErrorNumbers.size());
}

TEST(ErrorNumbers, ExitCodesOfTheFourEnds) {
    EXPECT_EQ(exitNormalEnd, 0);
    EXPECT_EQ(exitFailureReport, 255);
    EXPECT_EQ(exitBreak, 254);
    EXPECT_EQ(exitMessageFileUnreadable, 252);
}

}  // namespace
}  // namespace zentob::support
