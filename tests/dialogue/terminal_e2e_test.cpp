// The dialogue on a real (pseudo-)terminal: keys typed as a person types them,
// the terminal's own echo and line editing, its LF-ended lines taken as CR LF
// lines, and the interrupt and end-of-file characters of the keyboard.
#include <gtest/gtest.h>

#include "dialogue/screen_texts.hpp"
#include "harness/terminal_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

const std::string squareRootOfFourTable =
    tableHeader + "\r\n          2           1       2.00000000000000000   0.00000000000000000E-01" + tableEnd;
const std::string breakMessage = "\r\nExecution terminated because of CTRL-BREAK\r\n";

// The terminal shows typed keys where the cursor stands, so each prompt is
// answered only once it is on the screen, as a person would.
void answer(TerminalSession& session, const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(session.waitForScreenEnding(prompt)) << "screen so far: " << session.screen();
    session.type(keys);
}

// Every LF the terminal shows, the program's and the echo's, gets its CR.
std::string withCarriageReturns(const std::string& raw) {
    std::string shown;
    for (const char c : raw) {
        if (c == '\n') shown += '\r';
        shown += c;
    }
    return shown;
}

// The terminal signals the interrupt before it echoes "^C", so the echo may land
// anywhere among the program's last writes; it must be there exactly once.
std::string withoutInterruptEcho(const std::string& shown) {
    const std::size_t echo = shown.find("^C");
    if (echo == std::string::npos || shown.find("^C", echo + 1) != std::string::npos) return "(no single ^C) " + shown;
    return shown.substr(0, echo) + shown.substr(echo + 2);
}

TEST(Terminal, SquareRootOfFourWithTheCursorAfterEachPrompt) {
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "3\n");
    answer(session, operandPrompt, "4\n");
    answer(session, choicePrompt, "0\n");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    // The typed characters are echoed right after each prompt's trailing blank,
    // and the echoed LF is the only line end between a prompt and what follows.
    EXPECT_EQ(result.screen, menuAndPrompt + "3\n" + operandPrompt + "4\n" + squareRootOfFourTable + menuAndPrompt +
                                 "0\n" + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Terminal, UsualOutputProcessingAddsCarriageReturnsOnly) {
    TerminalSpec spec;
    spec.outputProcessing = true;
    TerminalSession session(spec);
    answer(session, withCarriageReturns(choicePrompt), "3\n");
    answer(session, operandPrompt, "4\n");
    answer(session, withCarriageReturns(choicePrompt), "0\n");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.screen, withCarriageReturns(menuAndPrompt + "3\n" + operandPrompt + "4\n" +
                                                 squareRootOfFourTable + menuAndPrompt + "0\n" + owedLineEnd));
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Terminal, ErasedKeysAreNotPartOfTheLine) {
    // "x", erased, then "3": the program gets the line "3", as edited.
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "x\x7f" "3\n");
    answer(session, operandPrompt, "4\n");
    answer(session, choicePrompt, "0\n");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.screen, menuAndPrompt + "x\b \b3\n" + operandPrompt + "4\n" + squareRootOfFourTable +
                                 menuAndPrompt + "0\n" + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Terminal, LiteralLineFeedTypedInsideALineDoesNotSplitIt) {
    // 5, Ctrl-V, Ctrl-J, Enter: one line "5" LF, an unknown choice that asks for
    // the integer. Split in two, the empty second half would answer the integer.
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "5\x16\n\n");
    ASSERT_TRUE(session.waitForScreenEnding(operandPrompt)) << session.screen();
    const std::string echoed = session.screen();
    // The terminal echoes Ctrl-V as "^" backed over, the literal LF as "^J".
    EXPECT_EQ(echoed, menuAndPrompt + "5^\b^J\n" + operandPrompt);
    session.type("4\n");
    answer(session, choicePrompt, "0\n");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.screen, echoed + "4\n" + choicePrompt + "0\n" + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Terminal, InterruptAtTheChoicePromptEndsWithTheBreakMessage) {
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "\x03");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    // Standard error is the terminal too: the message, then the owed line end.
    EXPECT_EQ(withoutInterruptEcho(result.screen), menuAndPrompt + breakMessage + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitBreak);
    EXPECT_EQ(result.signalNumber, 0);
}

TEST(Terminal, InterruptWhileTheIntegerIsBeingTyped) {
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "2\n");
    answer(session, operandPrompt, "5");
    answer(session, operandPrompt + "5", "\x03");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(withoutInterruptEcho(result.screen), menuAndPrompt + "2\n" + operandPrompt + "5" + breakMessage +
                                                       owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitBreak);
}

TEST(Terminal, EndOfFileCharacterOnAnEmptyLineIsTheEndOfInput) {
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "\x04");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    // Not echoed; the report follows the prompt directly, then the owed line end.
    EXPECT_EQ(result.screen, menuAndPrompt + statementFailure(choiceReadLine, -1) + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(Terminal, EndOfFileCharacterAfterTheIntegerPrompt) {
    TerminalSession session(TerminalSpec{});
    answer(session, choicePrompt, "1\n");
    answer(session, operandPrompt, "\x04");
    const TerminalResult result = session.finish();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.screen, menuAndPrompt + "1\n" + operandPrompt + statementFailure(operandReadLine, -1) + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

}  // namespace
}  // namespace zentob::testing
