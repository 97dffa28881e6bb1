// The dialogue as a user meets it: menu, prompts, the integer fields and their
// failures, all through the real executable.
#include <gtest/gtest.h>

#include "dialogue/screen_texts.hpp"
#include "harness/process_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

// Plays typed sessions through the real executable and compares the bytes and the exit code that
// come back. The tests build their input as lines and hand it to run, which also expects that the
// process did not time out. The expected output is pieced together from the shared screen texts,
// so the order of the prompts shows which line was taken as a choice and which as an integer.
// Sessions that fail end with a report on standard error naming the read statement and the error
// number.
ProcessResult run(const std::string& input, InputKind kind = InputKind::pipe, std::vector<std::string> arguments = {}) {
    ProcessSpec spec;
    spec.input = input;
    spec.inputKind = kind;
    spec.arguments = std::move(arguments);
    ProcessResult result = runZentob(spec);
    EXPECT_FALSE(result.timedOut);
    return result;
}

// The prompt leaves its line open, so one more CR LF goes to standard output before the program
// ends. The read failures below expect it too.
TEST(Dialogue, ChoiceZeroEndsWithTheOwedLineEnd) {
    const ProcessResult result = run("0\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

// Lines alternate between the two reads: 5 is a choice and 7 its integer, 9 is a choice and the
// empty line its integer, then 0 exits. The empty line is therefore accepted as an integer, and
// the menu is not shown again after an unknown choice.
TEST(Dialogue, UnknownChoiceAsksForTheIntegerThenOnlyThePromptAgain) {
    const ProcessResult result = run("5\r\n7\r\n9\r\n\r\n0\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + operandPrompt + choicePrompt + owedLineEnd);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Dialogue, EmptyLineAndLeadingBlankAtTheChoicePromptReadAsZero) {
    // Each input is a single line, so a choice other than zero would show up at once: the integer
    // prompt would appear and the next read would fail at the end of input.
    for (const char* line : {"\r\n", " 5\r\n", ",7\r\n", "\t\r\n"}) {
        const ProcessResult result = run(line);
        EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd) << line;
        EXPECT_EQ(result.exitCode, 0) << line;
    }
}

TEST(Dialogue, OnlyTheFirstColumnIsTheChoiceAndTheRestOfTheLineIsDropped) {
    // "4 5" is choice 4; the integer comes from the next line.
    const ProcessResult result = run("4 5\r\n12\r\n0\r\n");
    // Were the 5 left over as the integer, 12 would be read as choice 1 by its first column and a
    // second integer prompt would follow.
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
}

// One input that makes a read fail, with the statement and error number its report must show. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ReadFailureCase {
    const char* name;
    std::string input;
    int statementLine;
    int errorNumber;
};

// GoogleTest finds this by argument type and prints the case's name instead of dumping the
// object's bytes.
void PrintTo(const ReadFailureCase& c, std::ostream* out) { *out << c.name; }

class ReadFailure : public ::testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailure, EndsWithTheStatementReport) {
    const ReadFailureCase& c = GetParam();
    const ProcessResult result = run(c.input);
    // The failing statement tells how far the dialogue got: a failure at the choice comes before
    // any integer prompt, one at the integer right after it.
    const std::string shown = c.statementLine == choiceReadLine ? menuAndPrompt : menuAndPrompt + operandPrompt;
    EXPECT_EQ(result.out, shown + owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(c.statementLine, c.errorNumber));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

// A sign alone in the first column of the integer is a character not allowed, but in the second
// column, after a blank, it is a sign in the last column. The choice has one column, so "-5"
// already fails that way. Cases at the integer first need a choice that passes: in "5\r7" the CR
// lies beyond the choice's column and is dropped, while the same line read as an integer fails on
// it. Without CR LF even a readable "0" is an unfinished line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailure,
    ::testing::Values(ReadFailureCase{"EmptyInput", "", choiceReadLine, support::errorEndOfInput},
                      ReadFailureCase{"EndOfInputAtTheInteger", "5\r\n", operandReadLine, support::errorEndOfInput},
                      ReadFailureCase{"EndOfFileCharacterFirst", std::string("\x1a") + "0\r\n",
                                      choiceReadLine, support::errorEndOfInput},
                      ReadFailureCase{"SignInLastColumnOfChoice", "-5\r\n",
                                      choiceReadLine, support::errorSignInLastColumn},
                      ReadFailureCase{"LetterAtChoice", "x\r\n", choiceReadLine, support::errorCharacterNotAllowed},
                      ReadFailureCase{"SignAloneAtInteger", "5\r\n-\r\n",
                                      operandReadLine, support::errorCharacterNotAllowed},
                      ReadFailureCase{"BlankThenSignAtInteger", "5\r\n -\r\n",
                                      operandReadLine, support::errorSignInLastColumn},
                      ReadFailureCase{"PointAtInteger", "5\r\n1.5\r\n",
                                      operandReadLine, support::errorCharacterNotAllowed},
                      ReadFailureCase{"EndOfFileCharacterInInteger", std::string("5\r\n5\x1a\r\n"),
                                      operandReadLine, support::errorCharacterNotAllowed},
                      ReadFailureCase{"CarriageReturnInsideTheRecord", "5\r7\r\n5\r7\r\n",
                                      operandReadLine, support::errorCharacterNotAllowed},
                      ReadFailureCase{"LastLineWithoutLineEnd", "0", choiceReadLine, support::errorInputEndsInsideLine},
                      ReadFailureCase{"LineFeedOnlyLineEnds", "5\n3\n0\n",
                                      choiceReadLine, support::errorInputEndsInsideLine},
                      ReadFailureCase{"LoneCarriageReturnAtTheEnd", "0\r",
                                      choiceReadLine, support::errorInputEndsInsideLine},
                      ReadFailureCase{"LineFeedOnlyBeyondTheLimit", std::string(1100, '\n'),
                                      choiceReadLine, support::errorLineTooLong},
                      ReadFailureCase{"LineLongerThanTheLimit", std::string(1025, '0') + "\r\n",
                                      choiceReadLine, support::errorLineTooLong},
                      ReadFailureCase{"EndOfFileCharacterInALongLine", std::string(90, '0') + "\x1a" + "\r\n",
                                      choiceReadLine, support::errorEndOfInput},
                      ReadFailureCase{"LongLineEndingWithoutLineEnd", std::string(90, '0'),
                                      choiceReadLine, support::errorInputEndsInsideLine},
                      // The CR that ends the first block waits for its LF, and the input ends there.
                      ReadFailureCase{"EightyOneCharactersAndACarriageReturnAtTheEnd", std::string(81, '0') + "\r",
                                      choiceReadLine, support::errorInputEndsInsideLine},
                      ReadFailureCase{"LongLineEndingInACarriageReturn", std::string(90, '0') + "\r",
                                      choiceReadLine, support::errorInputEndsInsideLine}),
    [](const auto& info) { return info.param.name; });

TEST(Dialogue, LinesUpToTheLimitAreReadWhole) {
    // The lengths surround the reader's first block of 82 bytes: 80 characters and CR LF fill it
    // exactly, 81 put the CR last in it, 82 leave the line end outside, 83 run past it. 1024 is
    // the longest line taken without a record length option.
    for (const std::size_t length : {80u, 81u, 82u, 83u, 1024u}) {
        // The tail of the long line must not leak into the next record.
        const ProcessResult result = run("5" + std::string(length - 1, '9') + "\r\n1\r\n0\r\n");
        EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + owedLineEnd) << length;
        EXPECT_EQ(result.err, "") << length;
        EXPECT_EQ(result.exitCode, 0) << length;
    }
}

TEST(Dialogue, CarriageReturnsInsideLongLinesStayInTheRecord) {
    // The 82nd byte a CR that a LF does not follow, and CR CR LF across the block boundary.
    for (const std::string& line : {std::string(81, '5') + "\r5\r\n", std::string(81, '5') + "\r\r\n",
                                    std::string(100, '5') + "\r\r\r\n"}) {
        // The long line must count as one record, choice 5, so that 1 is its integer and 0 the
        // exit. If a CR without its LF ended the record, the remainder would be read as the
        // integer and shift the lines after it.
        const ProcessResult result = run(line + "1\r\n0\r\n");
        EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + choicePrompt + owedLineEnd);
        EXPECT_EQ(result.exitCode, 0);
    }
}

// The option replaces the limit of 1024 by 100: 100 zeros are read as choice 0 and end normally,
// 101 are refused although they would fit without the option.
TEST(Dialogue, RecordLengthOptionMovesTheLongestLine) {
    const ProcessResult accepted = run(std::string(100, '0') + "\r\n", InputKind::pipe, {"/R100"});
    EXPECT_EQ(accepted.exitCode, 0);
    const ProcessResult refused = run(std::string(101, '0') + "\r\n", InputKind::pipe, {"/R100"});
    EXPECT_EQ(refused.err, statementFailure(choiceReadLine, support::errorLineTooLong));
    EXPECT_EQ(refused.exitCode, support::exitFailureReport);
}

TEST(Dialogue, FilePipeAndByteByBytePipeReadTheSameRecords) {
    // Choice 4 with integer 7, then choice 6 on a line of 87 characters with a CR inside, then
    // integer -3. The final end-of-file character stands first on its line and so ends the input
    // at the third choice. The long line makes the reader go past its first block in all three
    // kinds of input.
    const std::string input = "4\r\n 7\r\n6\r" + std::string(85, '1') + "\r\n-3\r\n\x1a";
    const ProcessResult fromPipe = run(input, InputKind::pipe);
    const ProcessResult fromFile = run(input, InputKind::regularFile);
    const ProcessResult fromSlowPipe = run(input, InputKind::pipeByteByByte);
    EXPECT_EQ(fromPipe.out,
              menuAndPrompt + operandPrompt + choicePrompt + operandPrompt + choicePrompt + owedLineEnd);
    EXPECT_EQ(fromPipe.err, statementFailure(choiceReadLine, -1));
    // Only the pipe run is held to written-out texts; the other two must match it, however the
    // bytes were portioned.
    for (const ProcessResult* other : {&fromFile, &fromSlowPipe}) {
        EXPECT_EQ(other->out, fromPipe.out);
        EXPECT_EQ(other->err, fromPipe.err);
        EXPECT_EQ(other->exitCode, fromPipe.exitCode);
    }
}

TEST(Dialogue, RedirectedFileIsLeftRightAfterTheLastConsumedLine) {
    // The 90 sixes are choice 6 with 1 as its integer, so the session consumes 3 + 3 + 92 + 3 + 3
    // = 104 bytes. The file offset must stand there at the end, since a process that inherits the
    // same open file goes on reading from it.
    const std::string consumed = "5\r\n7\r\n" + std::string(90, '6') + "\r\n1\r\n0\r\n";
    const ProcessResult result = run(consumed + "after the dialogue\r\n", InputKind::regularFile);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.inputOffsetAfter, static_cast<long long>(consumed.size()));
}

TEST(Dialogue, InputFromDevNullOrClosedIsTheEndOfInput) {
    for (const InputKind kind : {InputKind::devNull}) {
        const ProcessResult result = run("", kind);
        EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
        EXPECT_EQ(result.err, statementFailure(choiceReadLine, -1));
        EXPECT_EQ(result.exitCode, support::exitFailureReport);
    }
    // A closed standard input differs from an empty one: the read itself fails, so the report
    // carries the read error instead of -1.
    const ProcessResult closed = run("", InputKind::closed);
    EXPECT_EQ(closed.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(closed.err, statementFailure(choiceReadLine, support::errorReadFailed));
    EXPECT_EQ(closed.exitCode, support::exitFailureReport);
}

}  // namespace
}  // namespace zentob::testing
