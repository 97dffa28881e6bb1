// zentob.exe started as Windows starts it, not as Wine starts a program from a
// Unix shell: raw command lines (Wine always quotes the program's name), real
// anonymous pipes (Wine ends a Unix pipe with a read of no bytes, a Windows pipe
// ends with ERROR_BROKEN_PIPE), an environment block of our own, and console
// control events on a console of the child's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

#include "dialogue/screen_texts.hpp"
#include "platform/win32_decisions.hpp"
#include "platform/win32_launcher.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

const std::string breakMessage = "\r\nExecution terminated because of CTRL-BREAK\r\n";

// The program started with a raw command line and its input on a pipe that
// the writer closes once the input is written.
LaunchSpec piped(std::wstring commandLine, std::string input) {
    LaunchSpec spec;
    spec.commandLine = std::move(commandLine);
    spec.input = std::move(input);
    return spec;
}

LaunchSpec withEnvironment(std::wstring environment) {
    LaunchSpec spec = piped(L"zentob.exe", "");
    spec.environment = std::move(environment);
    return spec;
}

// The given ending once the output has come as far as `outputBeforeBreak`.
LaunchSpec withEnding(std::string input, LaunchSpec::Ending ending, std::string outputBeforeBreak) {
    LaunchSpec spec = piped(L"zentob.exe", std::move(input));
    spec.ending = ending;
    spec.outputBeforeBreak = std::move(outputBeforeBreak);
    return spec;
}

void expectOutcome(const LaunchResult& result, const std::string& out, const std::string& err, int exitCode) {
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.exitCode, static_cast<DWORD>(exitCode));
}

struct CommandLineCase {
    const char* name;
    std::wstring commandLine;
    bool menuFits;  // else the record length is 40, too short for the menu's title
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class Win32CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(Win32CommandLine, TheOptionIsFoundAfterTheProgramNameAndOnlyThere) {
    const CommandLineCase& c = GetParam();
    const LaunchResult result = launchZentob(piped(c.commandLine, "0\r\n"));
    if (c.menuFits) {
        expectOutcome(result, menuAndPrompt + owedLineEnd, "", support::exitNormalEnd);
    } else {
        // The title's record does not fit: nothing of it is written, the owed line end is.
        expectOutcome(result, owedLineEnd, statementFailure(menuTitleLine, support::errorRecordTooLong), support::exitFailureReport);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32CommandLine,
    ::testing::Values(
        // As cmd.exe passes a name typed without quotes.
        CommandLineCase{"UnquotedName", L"zentob.exe /R40", false},
        CommandLineCase{"UnquotedNameAndTab", L"zentob\t/R40", false},
        CommandLineCase{"UnquotedNameAlone", L"zentob.exe", true},
        // A quoted name with a blank and "/R" inside is the name, not the option.
        CommandLineCase{"QuotedNameWithOptionInside", L"\"C:\\old tools /R40\\zentob.exe\"", true},
        CommandLineCase{"QuotedNameWithOptionInsideAndAfter", L"\"C:\\old tools /R2000\\zentob.exe\" /R40", false},
        CommandLineCase{"QuotedNameAndLongRecords", L"\"C:\\old tools /R40\\zentob.exe\" /R2000", true}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(Win32Pipe, TheEndOfAWindowsPipeIsTheEndOfInput) {
    // Waiting for the operand when the writer closes the pipe: ERROR_BROKEN_PIPE.
    const LaunchResult atOperand = launchZentob(piped(L"zentob.exe", "3\r\n"));
    expectOutcome(atOperand, menuAndPrompt + operandPrompt + owedLineEnd,
                  statementFailure(operandReadLine, support::errorEndOfInput), support::exitFailureReport);
    // A line that the end of the pipe cuts short.
    const LaunchResult cutShort = launchZentob(piped(L"zentob.exe", "3\r"));
    expectOutcome(cutShort, menuAndPrompt + owedLineEnd, statementFailure(choiceReadLine, support::errorInputEndsInsideLine),
                  support::exitFailureReport);
}

TEST(Win32Pipe, AWholeTableThroughAWindowsPipe) {
    const LaunchResult result = launchZentob(piped(L"zentob.exe", "3\r\n4\r\n0\r\n"));
    expectOutcome(result,
                  menuAndPrompt + operandPrompt + tableHeader +
                      "\r\n          2           1       2.00000000000000000   0.00000000000000000E-01" + tableEnd +
                      menuAndPrompt + owedLineEnd,
                  "", support::exitNormalEnd);
}

// A message file in the temporary folder, with one text for the end of input.
class MessageFile {
public:
    MessageFile() {
        wchar_t directory[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, directory);
        path_ = std::wstring(directory) + L"zentob-launch-" + std::to_wstring(GetCurrentProcessId()) + L".err";
        std::string contents;
        for (const char* text : {"2 launch messages", "-1 The input has ended."}) {
            char record[81];
            std::snprintf(record, sizeof record, "%-78.78s\r\n", text);
            contents += record;
        }
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr));
        CloseHandle(file);
    }
    ~MessageFile() { DeleteFileW(path_.c_str()); }
    MessageFile(const MessageFile&) = delete;
    MessageFile& operator=(const MessageFile&) = delete;
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

std::wstring block(std::initializer_list<std::wstring> entries) {
    std::wstring result;
    for (const std::wstring& entry : entries) result += entry + L'\0';
    return result + L'\0';
}

TEST(Win32Environment, AnEnvironmentBlockIsReadToItsEnd) {
    const MessageFile messages;
    const std::string reportWithText =
        statementFailure(choiceReadLine, support::errorEndOfInput) + "      The input has ended\r\n";
    // The variable as the block's last entry, in another letter case.
    const LaunchResult last = launchZentob(withEnvironment(block({L"A=1", L"B=2", L"\\VEXLON.ERR=" + messages.path()})));
    expectOutcome(last, menuAndPrompt + owedLineEnd, reportWithText, support::exitFailureReport);
    // Without the variable: the default path, \vexlon.err at the root of the
    // current drive, which does not exist here.
    const LaunchResult without = launchZentob(withEnvironment(block({L"A=1", L"B=2"})));
    expectOutcome(without, menuAndPrompt + owedLineEnd, statementFailure(choiceReadLine, support::errorEndOfInput),
                  support::exitFailureReport);
    // An empty block.
    const LaunchResult empty = launchZentob(withEnvironment(block({})));
    expectOutcome(empty, menuAndPrompt + owedLineEnd, statementFailure(choiceReadLine, support::errorEndOfInput),
                  support::exitFailureReport);
}

TEST(Win32Break, CtrlCWithTheEndOfThePipeGivesTheBreak) {
    // The writer dies with the break: the pipe ends while the break handler is
    // being started. Each time, the break wins.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const LaunchResult result = launchZentob(withEnding("", LaunchSpec::Ending::breakAndCloseInput, menuAndPrompt));
        expectOutcome(result, menuAndPrompt + owedLineEnd, breakMessage, support::exitBreak);
    }
}

TEST(Win32Break, TheEndOfInputAtAConsoleWaitsForABreakOnItsWay) {
    // At a console the end of input is reported after the wait: the process
    // ends no sooner than the wait's length after the pipe's end (a busy
    // machine only adds to that).
    const LaunchResult result = launchZentob(withEnding("", LaunchSpec::Ending::closeInputAtConsole, menuAndPrompt));
    expectOutcome(result, menuAndPrompt + owedLineEnd, statementFailure(choiceReadLine, support::errorEndOfInput),
                  support::exitFailureReport);
    EXPECT_GE(result.afterInputEnd.count(), platform::win32::pendingBreakWaitMilliseconds);
    // Without a console the same report. That nothing waits there is the
    // decision mayAwaitBreak's, tested with no console process attached
    // (Win32PendingBreak.OnlyAnEndOrFailureAtAConsoleWithAHandlerWaits):
    // comparing this run's time with the other's would measure the machine's
    // load, not the wait.
    const LaunchResult piped = launchZentob(withEnding("", LaunchSpec::Ending::closeInput, menuAndPrompt));
    expectOutcome(piped, menuAndPrompt + owedLineEnd, statementFailure(choiceReadLine, support::errorEndOfInput),
                  support::exitFailureReport);
}

TEST(Win32Break, ASecondEventDuringTheFirstOnesReportIsNotReported) {
    const LaunchResult result = launchZentob(withEnding("3\r\n", LaunchSpec::Ending::twoBreaks, menuAndPrompt + operandPrompt));
    expectOutcome(result, menuAndPrompt + operandPrompt + owedLineEnd, breakMessage, support::exitBreak);
}

}  // namespace
}  // namespace zentob::testing
