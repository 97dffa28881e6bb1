// Failure reports, the message file, start-up and the three ends of the program,
// through the real executable.
#include <gtest/gtest.h>

#include "dialogue/screen_texts.hpp"
#include "harness/process_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

// The program uses a file only if its first record carries the number 2; HeaderOtherThanTwo shows
// a 3 refused although a matching record follows.
const std::string header = messageRecord("2 test messages");

ProcessResult runWithMessages(const std::string& input, const std::string& messageFileContents) {
    ProcessSpec spec;
    spec.input = input;
    spec.messageFile = temporaryFile(messageFileContents);
    return runZentob(spec);
}

// Empty input ends at the first choice, which is reported as -1. The search passes over the 3023
// record, and the quotation mark after the number delimits the text as a blank would.
TEST(MessageFile, EndOfInputShowsTheQuotedTextOfRecordMinusOne) {
    const ProcessResult result =
        runWithMessages("", header + messageRecord("3023 other.") + messageRecord("-1\"No more input\""));
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "      No more input\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

// The choice 5 is taken, so the input ends one step later, at the integer. Record numbers are read
// as signed sixteen-bit values: 65535 - 65536 = -1, so this record answers the end of input.
TEST(MessageFile, EndOfInputAtTheIntegerWithAndWithoutTheFile) {
    const ProcessResult without = runZentob({.input = "5\r\n"});
    EXPECT_EQ(without.err, statementFailure(operandReadLine, -1));
    EXPECT_EQ(without.out, menuAndPrompt + operandPrompt + owedLineEnd);
    EXPECT_EQ(without.exitCode, support::exitFailureReport);
    const ProcessResult with = runWithMessages("5\r\n", header + messageRecord("65535 Input has ended."));
    EXPECT_EQ(with.err, statementFailure(operandReadLine, -1) + "      Input has ended\r\n");
    EXPECT_EQ(with.exitCode, support::exitFailureReport);
}

struct UnreadableCase {
    const char* name;
    std::string contents;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableMessageFile : public ::testing::TestWithParam<UnreadableCase> {};

// The heading of the report still comes out; the fixed sentence stands in for the text, and exit
// code 252 replaces the 255 that the same failure gives otherwise.
TEST_P(UnreadableMessageFile, EndsTheReportWithExitCode252) {
    const ProcessResult result = runWithMessages("", GetParam().contents);
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "Error in reading error messages file\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
}

// Records are 80 bytes long, and a file that opens but yields no complete match counts as
// unreadable. ShortHeader has only 10 bytes; NoMatchingRecord offers 1 and -2 where -1 is wanted;
// the last case does match, but is cut to 79 bytes, one short.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableMessageFile,
    ::testing::Values(UnreadableCase{"HeaderOnly", header}, UnreadableCase{"Empty", ""},
                      UnreadableCase{"ShortHeader", "2 header\r\n"},
                      UnreadableCase{"HeaderOtherThanTwo", messageRecord("3 header") + messageRecord("-1 found.")},
                      UnreadableCase{"NoMatchingRecord", header + messageRecord("1 one.") + messageRecord("-2 x.")},
                      UnreadableCase{"MatchInAShortLastRecord", header + messageRecord("-1 cut.").substr(0, 79)}),
    [](const auto& info) { return info.param.name; });

// The number and its blank take 3 bytes, the letters 74 and the exclamation mark 1, which makes
// 78. An empty text still prints its six blanks and line end.
TEST(MessageFile, TextUpToByteSeventyEightAndEmptyText) {
    const std::string longText = "-1 " + std::string(74, 'L') + "!";  // closing character at byte 78
    ProcessResult result = runWithMessages("", header + messageRecord(longText));
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "      " + std::string(74, 'L') + "\r\n");
    result = runWithMessages("", header + messageRecord("-1 ."));
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "      \r\n");
}

// The letter x is no number, so the choice fails with 2514. Both records match, which makes their
// order in the file matter.
TEST(MessageFile, TheFirstMatchingRecordWins) {
    const ProcessResult result =
        runWithMessages("x\r\n", header + messageRecord("2514 first.") + messageRecord("2514 second."));
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, 2514) + "      first\r\n");
}

// One run gives two reports: -4 fails in the square root with 1025, the dialogue returns to the
// choice, and there the input ends with -1. Only the six blanks that lead a text are looked for,
// so its wording may change.
TEST(MessageFile, TheShippedFileHasATextForEveryReport) {
    ProcessSpec spec;
    spec.input = "3\r\n-4\r\n";
    spec.messageFile = ZENTOB_SOURCE_DIR "/share/vexlon.err";
    const ProcessResult result = runZentob(spec);
    EXPECT_NE(result.err.find("Error in F@SQ4     Error number 1025\r\n      "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(statementFailure(choiceReadLine, -1) + "      "), std::string::npos) << result.err;
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(MessageFile, VariableNameIgnoresLetterCaseAndTrailingBlanks) {
    ProcessSpec spec;
    // Keeps the runner from setting a variable of its own, which could come first and win.
    spec.messageFile.reset();
    // The blanks around the equals sign belong neither to the name nor to the path.
    spec.extraEnvironment = {"\\VeXlOn.ErR  =  " + temporaryFile(header + messageRecord("-1 found it."))};
    const ProcessResult result = runZentob(spec);
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "      found it\r\n");
}

// The variables are looked at in the environment's order, and the first that
// names the message file wins; an emulator that hands the environment over in
// another order (qemu's user mode reverses it) must be undone by its launcher.
TEST(MessageFile, TheFirstOfTwoVariablesThatNameItWins) {
    // The expected text depends on the runner putting the variable made from messageFile ahead of
    // extraEnvironment.
    ProcessSpec spec;
    spec.messageFile = temporaryFile(header + messageRecord("-1 the first."));
    spec.extraEnvironment = {"\\VEXLON.ERR=" + temporaryFile(header + messageRecord("-1 the second."))};
    const ProcessResult result = runZentob(spec);
    EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1) + "      the first\r\n");
}

// Both paths count as no file at all: no text, no complaint, exit code 255. An empty file that
// does open is treated otherwise and ends with 252, as in the Empty case.
TEST(MessageFile, DirectoryOrMissingFileGivesAReportWithoutText) {
    for (const char* path : {"/tmp", "/nonexistent/zentob/vexlon.err"}) {
        ProcessSpec spec;
        spec.messageFile = path;
        const ProcessResult result = runZentob(spec);
        EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1)) << path;
        EXPECT_EQ(result.exitCode, support::exitFailureReport) << path;
    }
}

// Unlike a failed read, this report adds the place of the call, and the run continues: the table
// closes without a row, the menu returns, and choice 0 ends with exit code 0.
TEST(RoutineError, NegativeSquareRootIsReportedAndTheDialogueGoesOn) {
    const ProcessResult result = runZentob({.input = "3\r\n-4\r\n0\r\n"});
    EXPECT_EQ(result.err, "\r\nError in F@SQ4     Error number 1025\r\nCalled at ZENTOB   + 0x0010E\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + tableHeader + tableEnd + menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
}

// The same input as above, but the report stops before the place of the call, the table is not
// begun and the final choice is not reached.
TEST(RoutineError, UnreadableMessageFileEndsTheProgramEvenForARoutineError) {
    const ProcessResult result = runWithMessages("3\r\n-4\r\n0\r\n", header);
    EXPECT_EQ(result.err, "\r\nError in F@SQ4     Error number 1025\r\nError in reading error messages file\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
}

// recordLength is the longest choice line the arguments should allow, its CR LF not counted;
// errorNumber matters only where that length is 0.
struct StartUpCase {
    std::vector<std::string> arguments;
    std::size_t recordLength;  // 0: start-up fails
    int errorNumber;
};

void PrintTo(const StartUpCase& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) *out << argument << ' ';
}

class StartUpOption : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpOption, SetsTheLongestInputLineOrFailsBeforeAnyOutput) {
    const StartUpCase& c = GetParam();
    if (c.recordLength == 0) {
        const ProcessResult result = runZentob({.arguments = c.arguments, .input = "0\r\n"});
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, failureInDialogue(c.errorNumber));
        EXPECT_EQ(result.exitCode, support::exitFailureReport);
        return;
    }
    // Any number of zeros still reads as choice 0, so the length alone decides: with a limit of
    // 300, 300 zeros end the program normally and 301 fail.
    const ProcessResult longest =
        runZentob({.arguments = c.arguments, .input = std::string(c.recordLength, '0') + "\r\n"});
    EXPECT_EQ(longest.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(longest.exitCode, 0);
    const ProcessResult tooLong =
        runZentob({.arguments = c.arguments, .input = std::string(c.recordLength + 1, '0') + "\r\n"});
    EXPECT_EQ(tooLong.err, statementFailure(choiceReadLine, support::errorLineTooLong));
    EXPECT_EQ(tooLong.exitCode, support::exitFailureReport);
}

// The digits may follow as the next argument and stop at the first other character, so 2000abc
// gives 2000. An /R without digits is passed over, leaving a later one or the default of 1024 in
// force. 65527 is the largest length taken and 65528 is too large, while 0 and the eleven-digit
// number are reported as bad.
INSTANTIATE_TEST_SUITE_P(
    Table, StartUpOption,
    ::testing::Values(StartUpCase{{}, 1024, 0}, StartUpCase{{"/R2000"}, 2000, 0}, StartUpCase{{"/r2000"}, 2000, 0},
                      StartUpCase{{"/R", "2000"}, 2000, 0}, StartUpCase{{"x", "/R2000abc"}, 2000, 0},
                      StartUpCase{{"/Rx", "/R300"}, 300, 0}, StartUpCase{{"/R"}, 1024, 0},
                      StartUpCase{{"/X5"}, 1024, 0}, StartUpCase{{"/R0"}, 0, support::errorBadRecordLength},
                      StartUpCase{{"/R99999999999"}, 0, support::errorBadRecordLength}, StartUpCase{{"/R65528"}, 0, support::errorRecordLengthTooLarge},
                      StartUpCase{{"/R65527"}, 65527, 0}));

// The title line's advance is requested before its text, so it is the first write to fail, whether
// the device refuses it or the descriptor is closed.
TEST(Ends, StandardOutputThatRefusesEveryWriteFailsTheFirstRecord) {
    const ProcessResult result = runZentob({.input = "0\r\n", .outputKind = OutputKind::devFull});
    EXPECT_EQ(result.err, statementFailure(menuTitleLine, support::errorLineAdvanceNotWritten));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
    const ProcessResult closed = runZentob({.input = "0\r\n", .outputKind = OutputKind::closed});
    EXPECT_EQ(closed.err, statementFailure(menuTitleLine, support::errorLineAdvanceNotWritten));
    EXPECT_EQ(closed.exitCode, support::exitFailureReport);
}

// Output closed once the menu and the choice prompt are out: choice 0 cannot pay
// the owed line end; any other choice fails its integer prompt, whose one request
// is its text (a prompt has no line advance).
TEST(Ends, OutputClosedAfterTheChoicePromptFailsTheNextWrite) {
    struct ClosedCase {
        const char* choice;
        std::string err;
    };
    for (const ClosedCase& c : {ClosedCase{"0\r\n", failureInDialogue(support::errorLineEndNotWritten)},
                                ClosedCase{"7\r\n", statementFailure(operandPromptLine, support::errorTextNotWritten)}}) {
        ProcessSpec spec;
        spec.input = c.choice;
        // The input is held back until exactly the menu and prompt have been read and the output
        // closed. A choice sent sooner could let the next write enter the open pipe and succeed.
        spec.closeOutputAfter = menuAndPrompt.size();
        spec.holdInputUntilOutputClosed = true;
        const ProcessResult result = runZentob(spec);
        EXPECT_EQ(result.out, menuAndPrompt) << c.choice;
        EXPECT_EQ(result.err, c.err) << c.choice;
        EXPECT_EQ(result.exitCode, support::exitFailureReport) << c.choice;
    }
}

TEST(Ends, ConsoleBreakWhileWaitingAtEitherPrompt) {
    const std::string breakMessage = "\r\nExecution terminated because of CTRL-BREAK\r\n";
    ProcessSpec atChoice;
    // If the input ended instead, the read would fail with -1 and the run would not show the
    // break.
    atChoice.keepInputOpen = true;
    atChoice.interruptWhenOutputEndsWith = "Choose by number (0 for exit): ";
    ProcessResult result = runZentob(atChoice);
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.err, breakMessage);
    EXPECT_EQ(result.exitCode, support::exitBreak);

    ProcessSpec atInteger = atChoice;
    atInteger.input = "7\r\n";
    atInteger.interruptWhenOutputEndsWith = operandPrompt;
    result = runZentob(atInteger);
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + owedLineEnd);
    EXPECT_EQ(result.err, breakMessage);
    EXPECT_EQ(result.exitCode, support::exitBreak);
}

}  // namespace
}  // namespace zentob::testing
