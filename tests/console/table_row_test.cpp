// A table row split over several records when the record length is small.
#include "console/table_row.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "console/record_buffer.hpp"
#include "support/message_file_path.hpp"
#include "support/start_up.hpp"
#include "support/error_numbers.hpp"

namespace zentob::console {
namespace {

// Runs `write` with standard output on a pipe and returns what arrived.
template <typename Write>
std::string capturedOutput(Write write) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const int savedOutput = ::dup(STDOUT_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    write();
    ::dup2(savedOutput, STDOUT_FILENO);
    ::close(savedOutput);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    return out;
}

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
    const std::string out = capturedOutput([] { writeTableRow(57, 3, 1, 3.0, -0.14159265358979312); });
    EXPECT_EQ(out, "\r\n          3           1"
                   "\r\n      3.00000000000000000"
                   "\r\n     -0.14159265358979312");
}

TEST(TableRow, LimitOfSeventySixKeepsTheRowWhole) {
    startWithRecordLength("/R76");
    const std::string out = capturedOutput([] { writeTableRow(57, 22, 7, 3.142857142857143, 0.0012644892673497412); });
    EXPECT_EQ(out, "\r\n         22           7       3.14285714285714279   1.26448926734974124E-03");
}

TEST(TableRowDeathTest, FieldTooWideForAnyRecordFailsAfterEndingTheEmptyRecord) {
    // The first integer field does not fit: the empty record is ended, then the statement fails.
    EXPECT_EXIT(
        {
            startWithRecordLength("/R11");
            writeTableRow(57, 3, 1, 3.0, 0.5);
        },
        ::testing::ExitedWithCode(support::exitFailureReport), "Error at line 57 in ZENTOB    Error number 2504");
    // With room for the integers but not for a real field, both integers are written first.
    EXPECT_EXIT(
        {
            startWithRecordLength("/R25");
            const std::string out = capturedOutput([] { writeTableRow(57, 3, 1, 3.0, 0.5); });
        },
        ::testing::ExitedWithCode(support::exitFailureReport), "Error at line 57 in ZENTOB    Error number 2504");
}

}  // namespace
}  // namespace zentob::console
