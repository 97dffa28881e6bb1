#include "support/error_numbers.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace zentob::support {
namespace {

// The numbers and exit codes are what users, scripts and the message file know
// the failures by; each name must keep its number. Some of them (the record
// buffer's 3071) no test can provoke, so their numbers are pinned here.
TEST(ErrorNumbers, EachNameKeepsTheNumberItIsKnownBy) {
    struct Named {
        ErrorNumber name;
        int number;
    };
    const Named table[] = {
        {errorEndOfInput, -1},           {errorNegativeSquareRoot, 1025},       {errorRecordTooLong, 2504},
        {errorCharacterNotAllowed, 2514}, {errorSignInLastColumn, 2530},        {errorInputEndsInsideLine, 3023},
        {errorLineTooLong, 3024},         {errorLineAdvanceNotWritten, 3032},   {errorTextNotWritten, 3033},
        {errorBadRecordLength, 3070},     {errorRecordBufferNotAllocated, 3071}, {errorLineEndNotWritten, 3076},
        {errorReadFailed, 3087},          {errorRecordLengthTooLarge, 3088},
    };
    ASSERT_EQ(std::size(table), reportableErrorNumbers.size());
    for (const Named& named : table) {
        EXPECT_EQ(named.name, named.number);
        EXPECT_NE(std::find(reportableErrorNumbers.begin(), reportableErrorNumbers.end(), named.name),
                  reportableErrorNumbers.end())
            << named.number << " is not among the reportable numbers";
    }
}

TEST(ErrorNumbers, ExitCodesOfTheFourEnds) {
    EXPECT_EQ(exitNormalEnd, 0);
    EXPECT_EQ(exitFailureReport, 255);
    EXPECT_EQ(exitBreak, 254);
    EXPECT_EQ(exitMessageFileUnreadable, 252);
}

}  // namespace
}  // namespace zentob::support
