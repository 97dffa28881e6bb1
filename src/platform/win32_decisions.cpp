/*
 * Turns what Win32 calls have reported into the platform layer's own terms: read outcomes, the
 * kind of input, descriptors, text and the answer to a console event. Nothing here reads, writes
 * or waits. The only state that outlives a call is the caller's atomic flag, which
 * controlActionFor sets.
 */
#include "platform/win32_decisions.hpp"

#include <cwchar>

#include "platform/win32_text.hpp"

namespace zentob::platform::win32 {

ReadResult streamReadResult(const ReadReport& report) {
    if (report.done) return {report.got, false};
    if (report.error == ERROR_BROKEN_PIPE || report.error == ERROR_HANDLE_EOF) return {0, false};
    return {0, true};
}

std::optional<ReadResult> typedLineResult(const ReadReport& report) {
    // Tested before done, since an aborted read can report success. One that succeeded with 5
    // bytes falls through and keeps them.
    if (report.error == ERROR_OPERATION_ABORTED && report.got == 0) return std::nullopt;
    if (!report.done) return ReadResult{0, true};
    return ReadResult{report.got, false};
}

StandardInput::Kind inputKindOf(bool hasConsoleMode, DWORD fileType) {
    if (hasConsoleMode) return StandardInput::Kind::terminal;
    if (fileType == FILE_TYPE_DISK) return StandardInput::Kind::regularFile;
    return StandardInput::Kind::stream;
}

bool writeCallNeeded(std::size_t count) { return count != 0; }

bool writeWasWhole(BOOL done, DWORD written, std::size_t count) { return done && written == count; }

bool openableFileType(DWORD fileType) { return fileType == FILE_TYPE_DISK; }

int descriptorOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

// Widening through the signed intptr_t extends the sign, so -1 becomes INVALID_HANDLE_VALUE again
// in a 64-bit process.
HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor)); }

const wchar_t* commandTailOf(const wchar_t* commandLine) {
    const wchar_t* tail = commandLine;
    if (*tail == L'"') {
        ++tail;
        while (*tail != L'\0' && *tail != L'"') ++tail;
        // Without a closing quote the scan stopped at the terminator, which must not be stepped
        // over.
        if (*tail == L'"') ++tail;
    } else {
        while (*tail != L'\0' && *tail != L' ' && *tail != L'\t') ++tail;
    }
    return tail;
}

std::vector<std::string> environmentEntriesOf(const wchar_t* block) {
    std::vector<std::string> entries;
    for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        entries.push_back(system::utf8FromWide(entry));
    }
    return entries;
}

ControlAction controlActionFor(DWORD event, std::atomic<bool>& breakTaken) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return ControlAction::passOn;
    // The exchange sets the flag and returns its former value in one step, so of two concurrent
    // events only one sees false and reports.
    return breakTaken.exchange(true) ? ControlAction::awaitFirstBreak : ControlAction::reportBreak;
}

bool mayAwaitBreak(const ReadResult& result, bool handlerInstalled, DWORD attachedConsoleProcesses) {
    return result.count == 0 && handlerInstalled && attachedConsoleProcesses > 0;
}

}  // namespace zentob::platform::win32
