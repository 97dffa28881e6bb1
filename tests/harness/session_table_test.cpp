// The session table as the session test reads it: the escapes of an input,
// the fields of a row and what is wrong with a bad one, which platforms leave a
// session out, and the sessions made from the target table.
#include "harness/session_table.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace zentob::testing {
namespace {

// Feeds small table texts and escapes to the session table's reader and compares the rows and
// problems that come back, then looks up generated sessions by name and checks their input bytes.
// Most tests take their paths from sourceSessionFiles(), so the message files and inputs they name
// must be present in the source tree. The sweep session and the output of the shell script are
// both compared with sweepInput(), which ties the three together.
struct EscapeCase {
    const char* escaped;
    std::string bytes;
    bool wellFormed;
};

class InputEscapes : public ::testing::TestWithParam<EscapeCase> {};

// A malformed escape must give both signs at once, no bytes and a filled problem; a good one must
// leave the problem empty.
TEST_P(InputEscapes, StandForTheirBytes) {
    const EscapeCase& c = GetParam();
    std::string problem;
    EXPECT_EQ(decodeEscapedBytes(c.escaped, problem), c.bytes) << c.escaped;
    EXPECT_EQ(problem.empty(), c.wellFormed) << c.escaped << ": " << problem;
}

// The bytes with a NUL are built with an explicit length of 3, since a string made from the
// pointer alone would end after \x1a. The last case shows that a bad escape also drops what was
// decoded before it: the 3 ahead of the lone backslash is not returned.
INSTANTIATE_TEST_SUITE_P(Cases, InputEscapes,
                         ::testing::Values(EscapeCase{"3\\r\\n2\\r\\n", "3\r\n2\r\n", true}, EscapeCase{"", "", true},
                                           EscapeCase{" 3\\t", " 3\t", true},
                                           EscapeCase{"\\x1a\\x00\\xFF", std::string("\x1a\0\xff", 3), true},
                                           EscapeCase{"a\\|b\\\\c", "a|b\\c", true}, EscapeCase{"\\q", "", false},
                                           EscapeCase{"\\x1", "", false}, EscapeCase{"\\xg0", "", false},
                                           EscapeCase{"3\\", "", false}));

TEST(SessionTableRows, GiveEveryFieldOfTheSession) {
    const SessionFiles files = sourceSessionFiles();
    // The comment and the empty line yield no session, so four lines give two rows. The bar in 5\|
    // is escaped and must not end the field, and the blank after the semicolon must not become
    // part of the platform name node.
    const SessionTable table = readSessionTableText(
        "# a comment\n\nodd-one|x /R90abc|quoted.err|full|5\\|\\r\\n|wine: a reason; node: another one\n"
        "plain||missing|pipe||\n",
        files);
    // front() is evaluated only when the assertion fails, which is when there is a problem to
    // show.
    ASSERT_TRUE(table.problems.empty()) << table.problems.front();
    ASSERT_EQ(table.sessions.size(), 2U);
    const SessionRow& odd = table.sessions[0];
    EXPECT_EQ(odd.name, "odd-one");
    EXPECT_EQ(odd.arguments, (std::vector<std::string>{"x", "/R90abc"}));
    EXPECT_EQ(odd.messageFile, files.messageFiles + "/quoted.err");
    EXPECT_EQ(odd.inputKind, SessionInputKind::fullOutput);
    EXPECT_EQ(odd.input, "5|\r\n");
    ASSERT_EQ(odd.leftOut.size(), 2U);
    EXPECT_EQ(odd.leftOut[1].platform, "node");
    EXPECT_EQ(odd.leftOut[1].reason, "another one");
    const SessionRow& plain = table.sessions[1];
    EXPECT_TRUE(plain.arguments.empty());
    EXPECT_EQ(plain.inputKind, SessionInputKind::pipe);
    EXPECT_TRUE(plain.leftOut.empty());
    // The word missing still sets the variable, to a path under /nonexistent/, so the optional
    // holds a value here.
    EXPECT_NE(plain.messageFile->find("/nonexistent/"), std::string::npos);
}

TEST(SessionTableRows, ReadAnInputFromAFileOfItsOwn) {
    const SessionTable table = readSessionTableText("long||missing|file|@long-line.in|\n", sourceSessionFiles());
    ASSERT_TRUE(table.problems.empty()) << table.problems.front();
    // An @ takes the bytes from a file in the inputs folder: 1100 zeros and CR LF, then 0 and CR
    // LF, 1105 bytes in all.
    EXPECT_EQ(table.sessions.at(0).input, std::string(1100, '0') + "\r\n0\r\n");
}

class BadRows : public ::testing::TestWithParam<const char*> {};

TEST_P(BadRows, AreNamedWithTheirLine) {
    const SessionTable table =
        readSessionTableText(std::string("good||missing|file||\n") + GetParam() + "\n", sourceSessionFiles());
    ASSERT_EQ(table.problems.size(), 1U) << GetParam();
    EXPECT_EQ(table.problems[0].rfind("line 2: ", 0), 0U) << table.problems[0];
    EXPECT_EQ(table.sessions.size(), 1U);
}

// A proper row has six fields, so five bars; too-few has four bars and too-many six. Each other
// row breaks one field and is otherwise well formed, which keeps the count of problems at one.
INSTANTIATE_TEST_SUITE_P(Cases, BadRows,
                         ::testing::Values("too-few||missing|file|", "too-many||missing|file|||",
                                           "Upper||missing|file||", "|x|missing|file||", "kind||missing|terminal||",
                                           "file||none.err|file||", "dots||../sessions.txt|file||",
                                           "input||missing|file|@none.in|", "escape||missing|file|\\q|",
                                           "reason||missing|file||wine",
                                           "blank-reason||missing|file||wine:  ", "two-names||missing|file||a b: why"));

TEST(SessionTable, CannotBeReadFromNothing) {
    SessionFiles files = sourceSessionFiles();
    files.table += ".none";
    // A table that cannot be opened has to show up as a problem, not as a table without sessions.
    EXPECT_FALSE(readSessionTable(files).problems.empty());
}

TEST(LeftOutSessions, AreThoseOfAnyNameThePlatformGoesBy) {
    SessionRow session;
    session.leftOut = {{"wine", "no FIFO"}, {"wasm", "no break"}};
    EXPECT_EQ(leftOutReason(session, "windows-x86_64 wine"), "left out on wine: no FIFO");
    EXPECT_EQ(leftOutReason(session, "wasm"), "left out on wasm: no break");
    EXPECT_EQ(leftOutReason(session, "arm64 qemu"), std::nullopt);
    // Names match as whole words: wine is not found inside winew.
    EXPECT_EQ(leftOutReason(session, "winew"), std::nullopt);
    EXPECT_EQ(leftOutReason(session, ""), std::nullopt);
    EXPECT_EQ(leftOutReason(SessionRow{}, "wine"), std::nullopt);
}

// The pointer leads into the given vector, so that vector must outlive it and stay unchanged; a
// name that is not there gives nullptr.
const SessionRow* sessionNamed(const std::vector<SessionRow>& sessions, const std::string& name) {
    for (const SessionRow& session : sessions) {
        if (session.name == name) return &session;
    }
    return nullptr;
}

TEST(GeneratedSessions, AskForEachChoiceWithEachOperandOnItsOwnAndTogether) {
    const SessionFiles files = sourceSessionFiles();
    const std::vector<SessionRow> sessions = generatedSessions(files);
    // The name carries the choice and the operand: c1-n-9 sends 1, then -9, then the closing 0,
    // each ended by CR LF.
    for (const auto& [name, input] :
         {std::pair{"c1-n-9", "1\r\n-9\r\n0\r\n"}, std::pair{"c2-n0", "2\r\n0\r\n0\r\n"},
          std::pair{"c3-n99", "3\r\n99\r\n0\r\n"}, std::pair{"c3-n-1", "3\r\n-1\r\n0\r\n"}}) {
        const SessionRow* session = sessionNamed(sessions, name);
        ASSERT_NE(session, nullptr) << name;
        EXPECT_EQ(session->input, input);
        EXPECT_EQ(session->inputKind, SessionInputKind::file);
    }
    // These names lie just past the ends of the ranges, operand 99 and choice 3.
    EXPECT_EQ(sessionNamed(sessions, "c1-n100"), nullptr);
    EXPECT_EQ(sessionNamed(sessions, "c4-n0"), nullptr);
    const SessionRow* rootOfEvery = sessionNamed(sessions, "c3-all");
    ASSERT_NE(rootOfEvery, nullptr);
    EXPECT_EQ(rootOfEvery->messageFile, files.shippedMessageFile);
    EXPECT_EQ(rootOfEvery->inputKind, SessionInputKind::pipe);
    EXPECT_EQ(rootOfEvery->input.rfind("3\r\n-9\r\n3\r\n-8\r\n", 0), 0U);
    EXPECT_NE(rootOfEvery->input.find("3\r\n98\r\n3\r\n99\r\n0\r\n"), std::string::npos);
    // Every choice line of it is 3: its lines alternate choice and operand.
    std::istringstream lines(rootOfEvery->input);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line); ++lineNumber) {
        // getline takes off the LF but leaves the CR, hence the \r in both comparisons. Counting
        // from 0, choices stand on even lines; so does the closing 0, which is let through.
        if (lineNumber % 2 == 0 && line != "0\r") {
            EXPECT_EQ(line, "3\r") << "line " << lineNumber;
        }
    }
    const SessionRow* sweep = sessionNamed(sessions, "sweep");
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->input, sweepInput());
}

// The sweep as the scripts and the benchmarks feed it, by hand or to a
// benchmark, must be the sweep session itself.
TEST(SweepScript, PrintsTheSweepSessionsInput) {
    FILE* script = ::popen("bash " ZENTOB_SOURCE_DIR "/scripts/every-choice-session.sh", "r");
    ASSERT_NE(script, nullptr);
    std::string printed;
    char buffer[4096];
    // Only the n bytes just read are appended, as the buffer has no terminator; fread gives 0 at
    // the end of the output.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, script)) > 0;) printed.append(buffer, n);
    // popen succeeds even when the shell cannot run the script, so a failure of that kind appears
    // only in this status.
    ASSERT_EQ(::pclose(script), 0);
    EXPECT_EQ(printed, sweepInput());
}

}  // namespace
}  // namespace zentob::testing
