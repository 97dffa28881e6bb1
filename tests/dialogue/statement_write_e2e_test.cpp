// Every write statement of a session names itself when standard output stops
// taking bytes exactly where its record begins or where its text begins.
// Standard output is a regular file under a file-size limit, so that the first
// refused byte lies at a chosen offset whatever the timing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dialogue/screen_texts.hpp"
#include "harness/process_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

struct LimitedRun {
    std::string out;
    std::string err;
    int exitCode = -1;
};

std::string contentsOf(int descriptor) {
    std::string got;
    char bytes[4096];
    ssize_t count = 0;
    while ((count = ::read(descriptor, bytes, sizeof bytes)) > 0) got.append(bytes, static_cast<std::size_t>(count));
    return got;
}

// Runs the session with standard output refused from byte `limit` on.
LimitedRun runWithOutputLimit(const std::string& input, std::size_t limit) {
    ChildCommand command({}, std::string("/nonexistent/zentob-tests/vexlon.err"));
    const std::string inputPath = temporaryFile(input);
    const std::string outputPath = temporaryFile("");
    int errorPipe[2];
    if (::pipe(errorPipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, SIG_IGN);  // a refused write, not the end of the process
        ::dup2(::open(inputPath.c_str(), O_RDONLY), STDIN_FILENO);
        ::dup2(::open(outputPath.c_str(), O_WRONLY | O_TRUNC), STDOUT_FILENO);
        ::dup2(errorPipe[1], STDERR_FILENO);
        ::execve(command.path(), command.argv(), command.envp());
        ::_exit(127);
    }
    ::close(errorPipe[1]);
    LimitedRun run;
    run.err = contentsOf(errorPipe[0]);
    ::close(errorPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int output = ::open(outputPath.c_str(), O_RDONLY);
    run.out = contentsOf(output);
    ::close(output);
    return run;
}

struct Record {
    int statementLine;
    std::string bytes;  // its line advance, then its text
    bool isPrompt;      // written whole, with no line advance
};

TEST(StatementWriteFailure, EachRecordOfASessionNamesItsOwnStatement) {
    const std::string input = "3\r\n4\r\n0\r\n";
    const std::vector<Record> records = {
        {menuTitleLine, "\r\nRational fraction approximations: Choices:", false},
        {menuPiLine, "\r\n   1. Pi to some integer power < 10", false},
        {menuELine, "\r\n   2. e  to some integer power <10", false},
        {menuSquareRootLine, "\r\n   3. Square root of an integer <100", false},
        {choicePromptLine, "\r\nChoose by number (0 for exit): ", false},
        {operandPromptLine, "What integer? ", true},
        {blankBeforeTableLine, "\r\n", false},
        {headerLine, "\r\n  Numerator Denominator       Ratio                 Error", false},
        {tableRowLine, "\r\n          2           1       2.00000000000000000   0.00000000000000000E-01", false},
        {blankAfterTableLine, "\r\n", false},
    };
    std::string before;
    for (const Record& record : records) {
        struct Cut {
            std::size_t at;
            int errorNumber;
        };
        std::vector<Cut> cuts;
        if (record.isPrompt) {
            cuts = {{0, support::errorTextNotWritten}, {1, support::errorTextNotWritten}};
        } else {
            cuts = {{0, support::errorLineAdvanceNotWritten}, {1, support::errorLineAdvanceNotWritten}};
            if (record.bytes.size() > 2) cuts.push_back({2, support::errorTextNotWritten});
        }
        for (const Cut& cut : cuts) {
            const std::size_t limit = before.size() + cut.at;
            const LimitedRun run = runWithOutputLimit(input, limit);
            EXPECT_EQ(run.err, statementFailure(record.statementLine, cut.errorNumber))
                << "statement " << record.statementLine << ", limit " << limit;
            EXPECT_EQ(run.out, (before + record.bytes).substr(0, limit)) << "statement " << record.statementLine;
            EXPECT_EQ(run.exitCode, support::exitFailureReport) << "statement " << record.statementLine;
        }
        before += record.bytes;
    }
    // The whole session fits: the same bytes as without a limit, and the normal end.
    const std::string whole = before + menuAndPrompt + owedLineEnd;
    const LimitedRun run = runWithOutputLimit(input, whole.size());
    EXPECT_EQ(run.out, whole);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, support::exitNormalEnd);
}

}  // namespace
}  // namespace zentob::testing
