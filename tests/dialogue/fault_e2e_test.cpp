// Whatever arrives on its handles, the program ends with its report and its
// exit code: broken and refusing streams, hostile input, odd message files,
// the console break in the middle of a table.
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogue/screen_texts.hpp"
#include "harness/process_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

// Puts the executable under broken output, a console break, malformed input, small record lengths
// and unusual message files, and checks that it still ends with the expected report and exit code.
// The tests on interrupted output share one complete run of the longest table, against which a
// cut-off output is compared as a prefix. The message file tests go through withMessageFile, whose
// empty input forces an end-of-input report and so a look into the message file.
const std::string longestTableSession = "1\r\n-9\r\n0\r\n";

// The run happens at the first call and is kept for the rest of the process, so later tests
// compare against the same bytes without producing the table again.
const std::string& longestTableOutput() {
    static const std::string out = runZentob({.input = longestTableSession}).out;
    return out;
}

// An empty prefix passes, so this tells only that the bytes written are right, not how many there
// are.
bool isPrefixOf(const std::string& prefix, const std::string& whole) {
    return prefix.size() <= whole.size() && whole.compare(0, prefix.size(), prefix) == 0;
}

// Writing to a pipe without a reader raises SIGPIPE, which by default kills the process. The
// expected exit code requires that the program lives on to see the failed write and report it. The
// line advance of the menu title is the first thing written, so that statement is named.
TEST(BrokenOutput, PipeWithoutReaderFailsTheFirstRecord) {
    const ProcessResult result = runZentob({.input = "0\r\n", .outputKind = OutputKind::pipeWithoutReader});
    EXPECT_EQ(result.err, statementFailure(menuTitleLine, support::errorLineAdvanceNotWritten));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(BrokenOutput, PipeClosedInTheMiddleOfTheLongestTable) {
    // The table must be far longer than the 300000 bytes after which the output closes; otherwise
    // the program could finish before it notices.
    ASSERT_GT(longestTableOutput().size(), 1000000u);
    ProcessSpec spec;
    spec.input = longestTableSession;
    spec.closeOutputAfter = 300000;
    const ProcessResult result = runZentob(spec);
    EXPECT_TRUE(isPrefixOf(result.out, longestTableOutput()));
    // Where the close falls within a row depends on timing, so the failing write may be that of
    // the line advance or that of the text.
    EXPECT_TRUE(result.err == statementFailure(tableRowLine, support::errorLineAdvanceNotWritten) ||
                result.err == statementFailure(tableRowLine, support::errorTextNotWritten)) << result.err;
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(BrokenOutput, BreakInTheMiddleOfTheLongestTablePaysTheLineEndOnce) {
    ProcessSpec spec;
    spec.input = longestTableSession;
    spec.interruptAfterOutputBytes = 300000;
    const ProcessResult result = runZentob(spec);
    EXPECT_EQ(result.err, "\r\nExecution terminated because of CTRL-BREAK\r\n");
    EXPECT_EQ(result.exitCode, support::exitBreak);
    // With fewer than two bytes, size() - 2 would wrap around and substr would throw, so the test
    // stops here first.
    ASSERT_GE(result.out.size(), 2u);
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "\r\n");
    // Only one line end is taken off. A second one would stay in beforeBreak and, if the break
    // fell inside a row, spoil the comparison with the whole table.
    const std::string beforeBreak = result.out.substr(0, result.out.size() - 2);
    EXPECT_TRUE(isPrefixOf(beforeBreak, longestTableOutput()));
    // Shows that the break really cut the table short.
    EXPECT_LT(beforeBreak.size(), longestTableOutput().size());
}

// A directory can be opened but not read, so the failure comes from the read at the choice, after
// menu and prompt were shown.
TEST(HostileInput, DirectoryOnStandardInputIsAFailedRead) {
    const ProcessResult result = runZentob({.inputKind = InputKind::directory});
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, support::errorReadFailed));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(HostileInput, SeveralMegabytesOnOneLineAreRefusedWithoutReadingThemAll) {
    // 8 << 20 gives 8388608 sevens. The report is the same as for a line one character too long,
    // and the 0 on the next line is not taken as a choice.
    const ProcessResult result = runZentob({.input = std::string(8 << 20, '7') + "\r\n0\r\n"});
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, support::errorLineTooLong));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(HostileInput, NulBytesAreOrdinaryCharacters) {
    // The lengths 3 and 8 are given because a string built from a plain literal would stop at the
    // first NUL. In the second input the NUL after the 4 lies beyond the choice's column and is
    // dropped; those on the next line stand in the integer and fail.
    ProcessResult result = runZentob({.input = std::string("\0\r\n", 3)});
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, support::errorCharacterNotAllowed));
    result = runZentob({.input = std::string("4\0\r\n\0\0\r\n", 8)});
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(operandReadLine, support::errorCharacterNotAllowed));
}

// The column decides. "4" and 80 blanks make 81 bytes, so the CR is the 82nd and the character
// after it is still ordinary; with 85 blanks it is the 87th byte and ends the input. In the first
// input the literal is split because \x1a7 would be read as one escape.
TEST(HostileInput, EndOfFileCharacterWhereverTheReaderTreatsItDifferently) {
    // First byte of a later line: the end of input.
    ProcessResult result = runZentob({.input = "5\r\n\x1a" "7\r\n"});
    EXPECT_EQ(result.err, statementFailure(operandReadLine, -1));
    // Inside the first block, after the first byte: an ordinary character.
    result = runZentob({.input = "4\x1a\r\n1\r\n0\r\n"});
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
    // Right after a CR that ends the first block: an ordinary character again.
    result = runZentob({.input = "4" + std::string(80, ' ') + "\r\x1a\r\n1\r\n0\r\n"});
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
    // In the byte-by-byte part of a long line: the end of input.
    result = runZentob({.input = "4" + std::string(85, ' ') + "\x1a\r\n1\r\n0\r\n"});
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1));
}

TEST(HostileInput, BinaryGarbageEndsWithAReportNeverACrash) {
    // The fixed seed gives the same garbage in every run, so a failing round can be repeated.
    std::mt19937 random(20261223);
    for (int round = 0; round < 20; ++round) {
        std::string garbage(4096, '\0');
        for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
        const ProcessResult result = runZentob({.input = garbage});
        EXPECT_EQ(result.signalNumber, 0);
        EXPECT_FALSE(result.timedOut);
        // A normal end is allowed because random bytes may happen to form a line that reads as
        // choice 0.
        EXPECT_TRUE(result.exitCode == 0 || result.exitCode == support::exitFailureReport) << result.exitCode;
        if (result.exitCode == support::exitFailureReport) {
            // Garbage fails one of the two reads.
            const auto reportsAt = [&](StatementLine line) {
                return result.err.find("\r\nError at line " + std::to_string(line) + " in ZENTOB") != std::string::npos;
            };
            // The error number is left open, since it depends on which bytes the round produced.
            EXPECT_TRUE(reportsAt(choiceReadLine) || reportsAt(operandReadLine)) << result.err;
        }
    }
}

struct RecordLengthCase {
    const char* option;
    std::size_t longestLine;  // the longest line read whole
};

void PrintTo(const RecordLengthCase& c, std::ostream* out) { *out << c.option; }

class SmallRecordLength : public ::testing::TestWithParam<RecordLengthCase> {};

// The blanks after the 4 change only the line's length, not the choice. With /R82 a line of 82
// characters passes and one of 83 is refused; with /R72 the bounds are 81 and 82, because 81
// characters and the CR just fill the first block.
TEST_P(SmallRecordLength, LongestLineAndTheFirstTooLong) {
    const RecordLengthCase& c = GetParam();
    ProcessResult result = runZentob({.arguments = {c.option}, .input = "4" + std::string(c.longestLine - 1, ' ') + "\r\n1\r\n0\r\n"});
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + owedLineEnd) << c.option;
    EXPECT_EQ(result.exitCode, 0) << c.option;
    result = runZentob({.arguments = {c.option}, .input = "4" + std::string(c.longestLine, ' ') + "\r\n1\r\n0\r\n"});
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, support::errorLineTooLong)) << c.option;
    EXPECT_EQ(result.exitCode, support::exitFailureReport) << c.option;
}

// Below 82 a line that ends within the first block of 82 bytes is still taken whole.
INSTANTIATE_TEST_SUITE_P(Limits, SmallRecordLength,
                         ::testing::Values(RecordLengthCase{"/R72", 81}, RecordLengthCase{"/R81", 81},
                                           RecordLengthCase{"/R82", 82}, RecordLengthCase{"/R65527", 65527}));

// With /R1 not even the menu title fits, so only the closing line end is written and no input is
// needed. With /R72 the two integers and the ratio take 49 characters; the error field would bring
// the row to 75, so it moves to a record of its own. After a table the whole menu is shown again,
// not just the prompt.
TEST(SmallRecordLengthOutput, LimitOfOneFailsTheFirstRecordAndSeventyTwoSplitsTheRows) {
    ProcessResult result = runZentob({.arguments = {"/R1"}, .input = "0\r\n"});
    EXPECT_EQ(result.out, owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(menuTitleLine, support::errorRecordTooLong));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
    result = runZentob({.arguments = {"/R72"}, .input = "3\r\n4\r\n0\r\n"});
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + tableHeader +
                              "\r\n          2           1       2.00000000000000000" +
                              "\r\n  0.00000000000000000E-01" + tableEnd + menuAndPrompt + owedLineEnd);
}

// The time limit turns a program stuck on its message file into a failed test.
ProcessResult withMessageFile(const std::string& path, const std::string& input = "") {
    ProcessSpec spec;
    spec.input = input;
    spec.messageFile = path;
    spec.timeoutMilliseconds = 20000;
    return runZentob(spec);
}

const std::string endOfInputReport = statementFailure(choiceReadLine, support::errorEndOfInput);
// The report's own CR LF is cut off and put back in front of the second message, so exactly one
// line end separates them. This constant must stay below endOfInputReport, because constants of
// one file are initialised in order of definition.
const std::string unreadable =
    endOfInputReport.substr(0, endOfInputReport.size() - 2) + "\r\nError in reading error messages file\r\n";

TEST(OddMessageFiles, FifoWithNothingBehindItDoesNotHangTheReport) {
    const std::string path = temporaryFile("");
    ::unlink(path.c_str());
    // mkfifo refuses an existing path, hence the unlink before it. Opening a FIFO for reading
    // normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const ProcessResult result = withMessageFile(path);
    ::unlink(path.c_str());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.err, unreadable);
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
}

TEST(OddMessageFiles, EmptyFileAndManyMegabytesWithoutTheNumber) {
    ProcessResult result = withMessageFile(temporaryFile(""));
    EXPECT_EQ(result.err, unreadable);
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
    // No record carries the number of the end-of-input error, so the search runs through the whole
    // file and must end just as it does for an empty one.
    std::string big = messageRecord("2 header");
    for (int i = 0; i < 60000; ++i) big += messageRecord("7 not the number you want.");
    result = withMessageFile(temporaryFile(big));
    EXPECT_EQ(result.err, unreadable);
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
}

TEST(OddMessageFiles, BytesAboveAsciiAndControlCharactersAreShownAsTheyAre) {
    const std::string text = "caf\xc3\xa9 \x01\x1b[0m \xff";
    const ProcessResult result = withMessageFile(temporaryFile(messageRecord("2 h") + messageRecord("-1 " + text + ".")));
    // The text follows the report on its own line after six blanks, without the full stop that
    // closes the record. The exit code is that of an ordinary failure, because the message was
    // found.
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "      " + text + "\r\n");
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

}  // namespace
}  // namespace zentob::testing
