// The standard handles through ReadFile and WriteFile only: the C run-time's
// text mode would turn LF into CR LF and stop at Ctrl-Z.
#include <windows.h>

#include "platform/console_handles.hpp"
#include "platform/standard_input_system.hpp"
#include "platform/win32_break.hpp"
#include "platform/win32_decisions.hpp"

namespace zentob::platform {

namespace {

HANDLE standardInputHandle() { return GetStdHandle(STD_INPUT_HANDLE); }

win32::ReadReport readOnce(HANDLE handle, char* destination, std::size_t count) {
    return win32::reportRead([&](DWORD& got) {
        return ReadFile(handle, destination, static_cast<DWORD>(count), &got, nullptr);
    });
}

ReadResult handedOn(const ReadResult& result) {
    win32::awaitPendingBreak(result);
    return result;
}

}  // namespace

bool writeRequest(OutputHandle handle, const char* bytes, std::size_t count) {
    const HANDLE target = GetStdHandle(handle == OutputHandle::standardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (target == nullptr || target == INVALID_HANDLE_VALUE) return false;
    if (!win32::writeCallNeeded(count)) return true;
    DWORD written = 0;
    const BOOL done = WriteFile(target, bytes, static_cast<DWORD>(count), &written, nullptr);
    return win32::writeWasWhole(done, written, count);
}

namespace system {

StandardInput::Kind standardInputKind() {
    const HANDLE input = standardInputHandle();
    DWORD mode = 0;
    return win32::inputKindOf(GetConsoleMode(input, &mode) != 0, GetFileType(input));
}

ReadResult readStandardInput(char* destination, std::size_t count) {
    return handedOn(win32::streamReadResult(readOnce(standardInputHandle(), destination, count)));
}

ReadResult readTypedLine(char* destination, std::size_t capacity) {
    // The console's line input hands over the edited line already ended by
    // CR LF, and what does not fit comes with the next read.
    const std::size_t request = capacity < StandardInput::longestTypedLine ? capacity : StandardInput::longestTypedLine;
    for (;;) {
        const std::optional<ReadResult> result = win32::typedLineResult(readOnce(standardInputHandle(), destination, request));
        if (result) return handedOn(*result);
    }
}

bool stepBackStandardInput(std::size_t count) {
    LARGE_INTEGER move;
    move.QuadPart = -static_cast<LONGLONG>(count);
    return SetFilePointerEx(standardInputHandle(), move, nullptr, FILE_CURRENT) != 0;
}

}  // namespace system

}  // namespace zentob::platform
