// The Win32 layer's decisions, handed what Windows reports, including what Wine
// never produces (a console read aborted by Ctrl-C, an unquoted program name),
// and the calls beneath standard input and output on real anonymous pipes and
// files, whose ends Wine reports as Windows does.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_handles.hpp"
#include "platform/files.hpp"
#include "platform/standard_input_system.hpp"
#include "platform/win32_decisions.hpp"
#include "platform/win32_text.hpp"

namespace zentob::platform::win32 {
namespace {

// A row pairs a report (success flag, byte count, error code, in that order in the braces) with
// the result the decision must draw from it.
struct ReadCase {
    ReadReport report;
    std::optional<ReadResult> expected;  // nothing: the console line is asked for again
};

// Presence is compared before contents, then count and failed one by one, so that a mismatch names
// its field. The report only feeds the trace.
void expectResult(const std::optional<ReadResult>& actual, const std::optional<ReadResult>& expected,
                  const ReadReport& report) {
    // The rows of a table share one loop, so a failure would not tell which row it came from. A
    // broken pipe's row shows as "done 0, got 0, error 109".
    SCOPED_TRACE("done " + std::to_string(report.done) + ", got " + std::to_string(report.got) + ", error " +
                 std::to_string(report.error));
    // The assertion leaves this helper at once. Going on with one side empty would dereference an
    // optional that holds nothing.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_EQ(actual->count, expected->count);
    EXPECT_EQ(actual->failed, expected->failed);
}

TEST(Win32StreamRead, TheEndOfAPipeIsTheEndOfInputAndOtherErrorsFail) {
    // No bytes with success is an end just as a broken pipe is. An aborted read is a plain failure
    // here, while the typed line below treats the same report as a reason to ask again.
    const ReadCase cases[] = {
        {{TRUE, 7, ERROR_SUCCESS}, ReadResult{7, false}},
        {{TRUE, 0, ERROR_SUCCESS}, ReadResult{0, false}},
        {{FALSE, 0, ERROR_BROKEN_PIPE}, ReadResult{0, false}},
        {{FALSE, 0, ERROR_HANDLE_EOF}, ReadResult{0, false}},
        {{FALSE, 0, ERROR_ACCESS_DENIED}, ReadResult{0, true}},
        {{FALSE, 0, ERROR_INVALID_HANDLE}, ReadResult{0, true}},
        {{FALSE, 0, ERROR_OPERATION_ABORTED}, ReadResult{0, true}},
    };
    for (const ReadCase& c : cases) expectResult(streamReadResult(c.report), c.expected, c.report);
}

TEST(Win32TypedLine, CtrlCAsksAgainAndCtrlZEndsTheInput) {
    // The byte count decides first and the error only matters when it is 0. A broken pipe, which
    // ends a stream, counts as a failure at a console.
    const ReadCase cases[] = {
        {{TRUE, 3, ERROR_SUCCESS}, ReadResult{3, false}},
        // Ctrl-Z at the start of a line: no bytes, no error.
        {{TRUE, 0, ERROR_SUCCESS}, ReadResult{0, false}},
        // Ctrl-C: the read ends with no bytes and ERROR_OPERATION_ABORTED,
        // reported as a success or as a failure.
        {{TRUE, 0, ERROR_OPERATION_ABORTED}, std::nullopt},
        {{FALSE, 0, ERROR_OPERATION_ABORTED}, std::nullopt},
        // Bytes delivered are a line whatever the error says.
        {{TRUE, 2, ERROR_OPERATION_ABORTED}, ReadResult{2, false}},
        {{FALSE, 0, ERROR_INVALID_HANDLE}, ReadResult{0, true}},
        {{FALSE, 0, ERROR_BROKEN_PIPE}, ReadResult{0, true}},
    };
    for (const ReadCase& c : cases) expectResult(typedLineResult(c.report), c.expected, c.report);
}

TEST(Win32TypedLine, CtrlZRightAfterAnAbortedReadEndsTheInput) {
    // The aborted read leaves ERROR_OPERATION_ABORTED behind; the Ctrl-Z read
    // that follows succeeds with no bytes and sets no error of its own.
    SetLastError(ERROR_OPERATION_ABORTED);
    // The lambda plays the console read: it fills in the count and returns the success flag, and
    // reportRead adds the last error. The stale value set above must not show up in the report, or
    // Ctrl-Z would be taken for Ctrl-C and the line asked for again.
    const ReadReport ctrlZ = reportRead([](DWORD& got) {
        got = 0;
        return TRUE;
    });
    EXPECT_EQ(ctrlZ.error, static_cast<DWORD>(ERROR_SUCCESS));
    expectResult(typedLineResult(ctrlZ), ReadResult{0, false}, ctrlZ);

    // Here the error is set during the call and has to survive. Together with the case above this
    // fixes the order: the last error is cleared before the read, not after it.
    const ReadReport aborted = reportRead([](DWORD& got) {
        got = 0;
        SetLastError(ERROR_OPERATION_ABORTED);
        return TRUE;
    });
    EXPECT_EQ(aborted.error, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    expectResult(typedLineResult(aborted), std::nullopt, aborted);
}

// A true first argument settles the kind whatever the file type says, even for a disk. Without it
// only a disk is a regular file; a character device such as NUL is read as a stream.
TEST(Win32InputKind, ConsoleModeFirstThenDiskFilesThenEverythingElse) {
    EXPECT_EQ(inputKindOf(true, FILE_TYPE_CHAR), StandardInput::Kind::terminal);
    EXPECT_EQ(inputKindOf(true, FILE_TYPE_DISK), StandardInput::Kind::terminal);
    EXPECT_EQ(inputKindOf(false, FILE_TYPE_DISK), StandardInput::Kind::regularFile);
    EXPECT_EQ(inputKindOf(false, FILE_TYPE_PIPE), StandardInput::Kind::stream);
    EXPECT_EQ(inputKindOf(false, FILE_TYPE_CHAR), StandardInput::Kind::stream);
    EXPECT_EQ(inputKindOf(false, FILE_TYPE_UNKNOWN), StandardInput::Kind::stream);
}

// A write of no bytes to a pipe can complete the reader's ReadFile with a count of 0, which a
// reader may take for the end of the input.
TEST(Win32Write, NoZeroByteWriteAndOnlyAWholeWriteSucceeds) {
    EXPECT_FALSE(writeCallNeeded(0));
    EXPECT_TRUE(writeCallNeeded(1));
    // The arguments are the success flag, the bytes written and the bytes asked for. Both
    // conditions count: 45 of 46 fails in spite of TRUE, and 46 of 46 fails with FALSE.
    EXPECT_TRUE(writeWasWhole(TRUE, 46, 46));
    EXPECT_FALSE(writeWasWhole(TRUE, 45, 46));
    EXPECT_FALSE(writeWasWhole(FALSE, 46, 46));
    EXPECT_FALSE(writeWasWhole(FALSE, 0, 46));
}

TEST(Win32Files, OnlyDiskFilesAreOpenedAndHandlesSurviveTheDescriptor) {
    EXPECT_TRUE(openableFileType(FILE_TYPE_DISK));
    for (const DWORD type : {FILE_TYPE_CHAR, FILE_TYPE_PIPE, FILE_TYPE_UNKNOWN, FILE_TYPE_REMOTE}) {
        EXPECT_FALSE(openableFileType(type)) << type;
    }
    // The invalid handle and descriptor -1 stand for each other, so callers can test a descriptor
    // for failure without knowing about handles.
    EXPECT_EQ(descriptorOf(INVALID_HANDLE_VALUE), -1);
    EXPECT_EQ(handleOf(-1), INVALID_HANDLE_VALUE);
    const HANDLE process = GetCurrentProcess();  // the pseudo-handle -1 itself
    EXPECT_EQ(handleOf(descriptorOf(process)), process);
    // Real handles must come back unchanged from the descriptor's narrower type. Windows keeps
    // handles to 32 significant bits, also in 64-bit programs, which makes this possible.
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    EXPECT_EQ(handleOf(descriptorOf(readEnd)), readEnd);
    EXPECT_EQ(handleOf(descriptorOf(writeEnd)), writeEnd);
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

// The tail keeps the blank that ended the name: "zentob.exe /R40" leaves " /R40" with its leading
// space.
struct TailCase {
    const wchar_t* commandLine;
    const wchar_t* tail;
};

TEST(Win32CommandTail, TheProgramNameEndsAtItsClosingQuoteOrAtTheFirstBlank) {
    const TailCase cases[] = {
        // As cmd.exe passes a name typed without quotes.
        {L"zentob.exe /R40", L" /R40"},
        {L"zentob.exe\t/R40", L"\t/R40"},
        {L"zentob /R40 /R50", L" /R40 /R50"},
        {L"zentob.exe", L""},
        {L"", L""},
        // A quoted name holds blanks and even "/R": it runs to its closing quote.
        {L"\"C:\\my tools\\zentob.exe\" /R2000", L" /R2000"},
        {L"\"C:\\x /R40\\zentob.exe\"", L""},
        {L"\"C:\\x /R40\\zentob.exe\"/R300", L"/R300"},
        {L"\"\"/R9", L"/R9"},
        // A quote that never closes takes the whole line.
        {L"\"C:\\x /R40\\zentob.exe", L""},
    };
    for (const TailCase& c : cases) {
        // Both sides become std::wstring so that characters are compared; bare wide pointers would
        // compare by address. The failure text is turned into UTF-8 for the narrow message stream.
        EXPECT_EQ(std::wstring(commandTailOf(c.commandLine)), std::wstring(c.tail)) << system::utf8FromWide(c.commandLine);
    }
}

TEST(Win32Environment, TheBlockIsReadToItsEmptyStringAndNoFurther) {
    // What follows the empty string is not part of the block.
    const wchar_t block[] = L"PATH=C:\\Windows\0OTHER=1\0\0\\vexlon.err=C:\\beyond.err\0\0";
    // The second zero after OTHER=1 is the empty string that ends the block. The third text still
    // lies inside the array, so reading on by the array's length would wrongly return it.
    EXPECT_EQ(environmentEntriesOf(block), (std::vector<std::string>{"PATH=C:\\Windows", "OTHER=1"}));
    const wchar_t last[] = L"A=1\0\\VEXLON.ERR=C:\\m.err\0\0";
    // The entry right before the end is kept, with its leading backslash and its letter case
    // untouched.
    EXPECT_EQ(environmentEntriesOf(last), (std::vector<std::string>{"A=1", "\\VEXLON.ERR=C:\\m.err"}));
    const wchar_t wide[] = L"N=Z\u00fcrich \u20ac \U0001D11E\0\0";
    // The three characters take two, three and four bytes in UTF-8. The last one is a surrogate
    // pair in UTF-16, so converting unit by unit would spoil it.
    EXPECT_EQ(environmentEntriesOf(wide), (std::vector<std::string>{"N=Z\xc3\xbcrich \xe2\x82\xac \xf0\x9d\x84\x9e"}));
    // The literal holds two zeros, the first of which is already the empty string that ends the
    // block. A null pointer gives no entries either.
    EXPECT_TRUE(environmentEntriesOf(L"\0").empty());
    EXPECT_TRUE(environmentEntriesOf(nullptr).empty());
}

TEST(Win32ConsoleControl, OneBreakIsReportedAndOtherEventsAreNotBreaks) {
    // The flag carries the state from call to call, so the order of the checks below matters: the
    // first break sets it, and later breaks find it set.
    std::atomic<bool> taken{false};
    for (const DWORD other : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
        EXPECT_EQ(controlActionFor(other, taken), ControlAction::passOn) << other;
    }
    EXPECT_FALSE(taken.load());
    EXPECT_EQ(controlActionFor(CTRL_C_EVENT, taken), ControlAction::reportBreak);
    EXPECT_EQ(controlActionFor(CTRL_C_EVENT, taken), ControlAction::awaitFirstBreak);
    EXPECT_EQ(controlActionFor(CTRL_BREAK_EVENT, taken), ControlAction::awaitFirstBreak);
    // A close event is passed on even after a break has been taken; the flag only matters for
    // Ctrl-C and Ctrl-Break.
    EXPECT_EQ(controlActionFor(CTRL_CLOSE_EVENT, taken), ControlAction::passOn);
    // A new flag shows that Ctrl-Break can be the first break as well, and that Ctrl-C then waits
    // for it.
    std::atomic<bool> fresh{false};
    EXPECT_EQ(controlActionFor(CTRL_BREAK_EVENT, fresh), ControlAction::reportBreak);
    EXPECT_EQ(controlActionFor(CTRL_C_EVENT, fresh), ControlAction::awaitFirstBreak);
}

TEST(Win32PendingBreak, OnlyAnEndOrFailureAtAConsoleWithAHandlerWaits) {
    // Three conditions must hold together: no bytes read, a true flag and a count above 0. Each of
    // the three false rows breaks exactly one of them, so dropping a condition makes a row fail.
    EXPECT_TRUE(mayAwaitBreak({0, false}, true, 1));
    EXPECT_TRUE(mayAwaitBreak({0, true}, true, 3));
    EXPECT_FALSE(mayAwaitBreak({5, false}, true, 1));
    EXPECT_FALSE(mayAwaitBreak({0, false}, false, 1));
    EXPECT_FALSE(mayAwaitBreak({0, true}, true, 0));
    // The wait delays the report of the end of input at a console, so it is held to 100
    // milliseconds. At 0 there would be no time for a break to arrive.
    EXPECT_LE(pendingBreakWaitMilliseconds, 100u);
    EXPECT_GT(pendingBreakWaitMilliseconds, 0u);
}

TEST(Win32Text, Utf8AndUtf16RoundTrip) {
    // A hex escape swallows every hex digit after it. The letter r and the dot stop it here; a
    // following letter from a to f would need the literal split in two.
    const std::string text = "\\vexlon.err=Z:\\Z\xc3\xbcrich\\\xe2\x82\xac\xf0\x9d\x84\x9e.err";
    const std::wstring wide = system::wideFromUtf8(text.c_str());
    EXPECT_EQ(wide, L"\\vexlon.err=Z:\\Z\u00fcrich\\\u20ac\U0001D11E.err");
    EXPECT_EQ(system::utf8FromWide(wide.c_str()), text);
    EXPECT_EQ(system::wideFromUtf8(""), L"");
    EXPECT_EQ(system::utf8FromWide(L""), "");
}

// A standard handle replaced for one test, and put back.
class ReplacedStandardHandle {
public:
    // The old handle is fetched in the initialiser list, before the body replaces it. The
    // replacement is borrowed and never closed here, so an object declared after the handle's
    // owner restores the old one before the owner closes its own.
    ReplacedStandardHandle(DWORD which, HANDLE replacement) : which_(which), saved_(GetStdHandle(which)) {
        SetStdHandle(which, replacement);
    }
    ~ReplacedStandardHandle() { SetStdHandle(which_, saved_); }
    // A copy would put the old handle back when it is destroyed, while the original still counts
    // on the replacement.
    ReplacedStandardHandle(const ReplacedStandardHandle&) = delete;
    ReplacedStandardHandle& operator=(const ReplacedStandardHandle&) = delete;

private:
    DWORD which_;
    HANDLE saved_;
};

// Owns both ends. A null member marks an end that is already closed, so a test can close one early
// and the destructor will not close it again.
struct Pipe {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // GoogleTest's fatal assertions return from the function and cannot be used in a constructor,
    // so a failure is only recorded.
    Pipe() { EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0)); }
    ~Pipe() {
        closeReadEnd();
        closeWriteEnd();
    }
    void closeReadEnd() {
        if (readEnd != nullptr) CloseHandle(readEnd);
        readEnd = nullptr;
    }
    void closeWriteEnd() {
        if (writeEnd != nullptr) CloseHandle(writeEnd);
        writeEnd = nullptr;
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

TEST(Win32StandardInput, APipeIsAStreamWhoseWriterGoneEndsTheInput) {
    Pipe pipe;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(pipe.writeEnd, "3\r\n", 3, &written, nullptr));
    // Bytes already written stay readable after the writer closes. The first read still gets the 3
    // bytes, and only the next one meets the end.
    pipe.closeWriteEnd();
    ReplacedStandardHandle input(STD_INPUT_HANDLE, pipe.readEnd);
    EXPECT_EQ(system::standardInputKind(), StandardInput::Kind::stream);
    char bytes[16] = {};
    const ReadResult first = system::readStandardInput(bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, first.count), "3\r\n");
    EXPECT_FALSE(first.failed);
    // The writer has gone: Windows (and Wine's pipes) report ERROR_BROKEN_PIPE.
    DWORD got = 0;
    // Clearing the last error proves that the code checked below was set by this read.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReadFile(pipe.readEnd, bytes, sizeof bytes, &got, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    // The direct read above does not use up the end: each later read of the broken pipe reports it
    // again, and standard input turns it into no bytes without a failure.
    const ReadResult end = system::readStandardInput(bytes, sizeof bytes);
    EXPECT_EQ(end.count, 0u);
    EXPECT_FALSE(end.failed);
}

TEST(Win32StandardInput, AnInvalidHandleFailsTheRead) {
    ReplacedStandardHandle input(STD_INPUT_HANDLE, INVALID_HANDLE_VALUE);
    char byte = 0;
    // The count is 0 here as it is at the end of the input; only the failed flag tells the two
    // apart.
    const ReadResult result = system::readStandardInput(&byte, 1);
    EXPECT_EQ(result.count, 0u);
    EXPECT_TRUE(result.failed);
}

// GetTempPathW returns a path with a closing backslash, so the name follows directly. The process
// number keeps test programs running at the same time off each other's files.
std::wstring temporaryPath(const wchar_t* name) {
    wchar_t directory[MAX_PATH] = {};
    EXPECT_GT(GetTempPathW(MAX_PATH, directory), 0u);
    return std::wstring(directory) + name + std::to_wstring(GetCurrentProcessId());
}

TEST(Win32StandardInput, ADiskFileIsRepositionedByTheBytesGivenBack) {
    const std::wstring path = temporaryPath(L"zentob-input-");
    // The file deletes itself when its handle is closed, so the test has no removal step.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "abcdefgh", 8, &written, nullptr));
    // Writing left the position at 8. Without the rewind the first read would find the end of the
    // file.
    ASSERT_NE(SetFilePointer(file, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    {
        // The inner scope puts the old standard input back before the file is closed.
        ReplacedStandardHandle input(STD_INPUT_HANDLE, file);
        EXPECT_EQ(system::standardInputKind(), StandardInput::Kind::regularFile);
        char bytes[8] = {};
        EXPECT_EQ(system::readStandardInput(bytes, 5).count, 5u);
        // Five bytes were read, so the position is 5; two given back make it 3, and the next read
        // starts at "d". It asks for 8 bytes and gets the 5 that are left.
        EXPECT_TRUE(system::stepBackStandardInput(2));
        const ReadResult rest = system::readStandardInput(bytes, sizeof bytes);
        EXPECT_EQ(std::string(bytes, rest.count), "defgh");
        const ReadResult end = system::readStandardInput(bytes, sizeof bytes);
        EXPECT_EQ(end.count, 0u);
        EXPECT_FALSE(end.failed);
    }
    CloseHandle(file);
}

TEST(Win32WriteRequest, EveryByteAtOnceNothingForAnEmptyRequestAndAFailureOnceTheReaderHasGone) {
    Pipe pipe;
    ReplacedStandardHandle output(STD_OUTPUT_HANDLE, pipe.writeEnd);
    EXPECT_TRUE(writeRequest(OutputHandle::standardOutput, "\r\nabc", 5));
    // The empty request succeeds and adds nothing to what the reader gets below.
    EXPECT_TRUE(writeRequest(OutputHandle::standardOutput, "", 0));
    EXPECT_TRUE(writeRequest(OutputHandle::standardOutput, "d", 1));
    char bytes[16] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(pipe.readEnd, bytes, sizeof bytes, &got, nullptr));
    std::string arrived(bytes, got);
    // A pipe read may return before all the bytes are collected, so a short first read is followed
    // by a second. With all 6 there, another read would block, because the write end is still
    // open.
    if (arrived.size() < 6) {
        ASSERT_TRUE(ReadFile(pipe.readEnd, bytes, sizeof bytes, &got, nullptr));
        arrived.append(bytes, got);
    }
    EXPECT_EQ(arrived, "\r\nabcd");
    pipe.closeReadEnd();
    EXPECT_FALSE(writeRequest(OutputHandle::standardOutput, "e", 1));
    ReplacedStandardHandle error(STD_ERROR_HANDLE, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(writeRequest(OutputHandle::standardError, "e", 1));
}

TEST(Win32MessageFile, OnlyAnExistingDiskFileOpensAndIsReadToItsEnd) {
    const std::wstring path = temporaryPath(L"zentob-messages-");
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "2 header\r\n", 10, &written, nullptr));
    // The file was created without sharing, so it has to be closed before it can be opened again
    // for reading.
    CloseHandle(file);
    const std::string utf8Path = system::utf8FromWide(path.c_str());
    const int descriptor = openFileForReading(utf8Path.c_str());
    ASSERT_GE(descriptor, 0);
    char bytes[80] = {};
    // The file holds 10 bytes and 80 are asked for; a short count is a normal result, not a
    // failure.
    const FileReadResult whole = readFile(descriptor, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, whole.count), "2 header\r\n");
    EXPECT_FALSE(whole.failed);
    EXPECT_TRUE(closeFile(descriptor));
    // The deleted file's path serves again below, as the name of a file that does not exist.
    DeleteFileW(path.c_str());

    wchar_t directory[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, directory), 0u);
    // A folder, two devices, a missing pipe and a missing file all have to give -1. The devices do
    // exist, so they have to be turned away by their type.
    for (const std::string& notAFile : {system::utf8FromWide(directory), std::string("NUL"), std::string("CON"),
                                        std::string("\\\\.\\pipe\\zentob-no-such-pipe"), utf8Path}) {
        EXPECT_EQ(openFileForReading(notAFile.c_str()), -1) << notAFile;
    }
}

}  // namespace
}  // namespace zentob::platform::win32
