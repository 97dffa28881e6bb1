// A table row split over several records when the record length is small.
#include "console/table_row.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "console/record_buffer.hpp"
#include "dialogue/statement_lines.hpp"
#include "harness/captured_output.hpp"
#include "support/error_numbers.hpp"
#include "support/message_file_path.hpp"
#include "support/start_up.hpp"

namespace zentob::console {
namespace {

using zentob::testing::standardOutputOf;

// The report of a row that does not fit: its statement, error 2504.
const std::string rowFailure =
    "Error at line " + std::to_string(dialogue::tableRowLine) + " in ZENTOB    Error number 2504";

void startWithRecordLength(const char* option) {
    static const char* const environment[] = {"\\vexlon.err=/nonexistent/zentob-tests/vexlon.err", nullptr};
    support::settleMessageFilePath(environment);
    const char* const argv[] = {"zentob", option, nullptr};
    // An earlier test of the same process may have prepared one already.
    releaseRecordBuffer();
    prepareRecordBuffer(support::startUp(2, argv).recordLength);
}

TEST(TableRow, LimitOfFortySplitsTheRowIntoThreeRecords) {
    startWithRecordLength("/R40");
    const std::string out =
        standardOutputOf([] { writeTableRow(dialogue::tableRowLine, 3, 1, 3.0, -0.14159265358979312); });
    EXPECT_EQ(out, "\r\n          3           1"
                   "\r\n      3.00000000000000000"
                   "\r\n     -0.14159265358979312");
}

TEST(TableRow, LimitOfSeventySixKeepsTheRowWhole) {
    startWithRecordLength("/R76");
    const std::string out = standardOutputOf(
        [] { writeTableRow(dialogue::tableRowLine, 22, 7, 3.142857142857143, 0.0012644892673497412); });
    EXPECT_EQ(out, "\r\n         22           7       3.14285714285714279   1.26448926734974124E-03");
}

TEST(TableRowDeathTest, FieldTooWideForAnyRecordFailsAfterEndingTheEmptyRecord) {
    // The first integer field does not fit: the empty record is ended, then the statement fails.
    EXPECT_EXIT(
        {
            startWithRecordLength("/R11");
            writeTableRow(dialogue::tableRowLine, 3, 1, 3.0, 0.5);
        },
        ::testing::ExitedWithCode(support::exitFailureReport), rowFailure);
    // With room for the integers but not for a real field, both integers are written first.
    EXPECT_EXIT(
        {
            startWithRecordLength("/R25");
            const std::string out = standardOutputOf([] { writeTableRow(dialogue::tableRowLine, 3, 1, 3.0, 0.5); });
        },
        ::testing::ExitedWithCode(support::exitFailureReport), rowFailure);
}

}  // namespace
}  // namespace zentob::console
