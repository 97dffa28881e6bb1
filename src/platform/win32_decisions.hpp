#pragma once
// Every choice the Win32 layer makes from what a call reported, kept apart from
// the call, so that a test can hand it what Windows reports and Wine never
// produces: a pipe's ERROR_BROKEN_PIPE, a console read aborted by Ctrl-C, a
// command line whose program name is not quoted.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_handles.hpp"
#include "platform/files.hpp"

namespace zentob::platform::win32 {

// What one ReadFile reported: its result, the bytes delivered, and the last
// error as it stood right after the call.
struct ReadReport {
    BOOL done = FALSE;
    DWORD got = 0;
    DWORD error = ERROR_SUCCESS;
};

// Runs `read` (a callable taking DWORD& got and returning the BOOL of ReadFile)
// with the last error cleared first: a console read that Ctrl-C aborted leaves
// ERROR_OPERATION_ABORTED behind even when it succeeds, and an error left by an
// earlier call must not be taken for it.
template <typename Read>
ReadReport reportRead(Read read) {
    ReadReport report;
    SetLastError(ERROR_SUCCESS);
    report.done = read(report.got);
    report.error = GetLastError();
    return report;
}

// A read of a pipe or a file. The end of a Windows pipe is the failure
// ERROR_BROKEN_PIPE once the writer has gone; it ends the input like a read of
// no bytes.
ReadResult streamReadResult(const ReadReport& report);

// A read of the console's line input, or nothing when the line is to be asked
// for again: Ctrl-C aborts the read with no bytes (the break handler takes over
// on its own thread, or the break is ignored). A read of no bytes otherwise is
// Ctrl-Z at the start of a line: the end of input.
std::optional<ReadResult> typedLineResult(const ReadReport& report);

// The kind of standard input: a handle with a console mode is the console,
// a disk file is repositioned, anything else (pipe, device) is read ahead.
StandardInput::Kind inputKindOf(bool hasConsoleMode, DWORD fileType);

// A zero-byte WriteFile reaches the reader of a Windows pipe as a read of zero
// bytes, which it takes for the end of our output; such a write is not made.
bool writeCallNeeded(std::size_t count);
bool writeWasWhole(BOOL done, DWORD written, std::size_t count);

// Only a disk file is opened as the message file: anything else (CON, a named
// pipe, a device) could block a read.
bool openableFileType(DWORD fileType);

// A file's handle as the descriptor of files.hpp and back. Windows keeps the
// significant bits of a handle in its low 32 bits, so that handles pass
// between 32-bit and 64-bit processes; INVALID_HANDLE_VALUE becomes -1.
int descriptorOf(HANDLE handle);
HANDLE handleOf(int descriptor);

// The text after the program's name in the raw command line: the name runs to
// its closing quote when it begins with one (blanks and "/R" inside belong to
// it), else to the first blank or tab, as cmd.exe passes an unquoted name.
const wchar_t* commandTailOf(const wchar_t* commandLine);

// The NAME=VALUE strings of an environment block, read to the empty string that
// ends it and not beyond.
std::vector<std::string> environmentEntriesOf(const wchar_t* block);

// What the console control handler does with an event: Ctrl-C and Ctrl-Break
// end the process with the break message, once; a second one while the first
// is being reported waits for the process to end; other events (closing the
// console, log-off, shut-down) go on to the next handler and are not taken as
// a break.
enum class ControlAction { passOn, reportBreak, awaitFirstBreak };
ControlAction controlActionFor(DWORD event, std::atomic<bool>& breakTaken);

// The longest an end or a failure of standard input waits for a console break
// on its way, and whether it waits: only with a break handler installed and a
// console attached, since no console event can come otherwise.
inline constexpr DWORD pendingBreakWaitMilliseconds = 100;
bool mayAwaitBreak(const ReadResult& result, bool handlerInstalled, DWORD attachedConsoleProcesses);

}  // namespace zentob::platform::win32
