// The standard handles through ReadFile and WriteFile only: the C run-time's
// text mode would turn LF into CR LF and stop at Ctrl-Z.
#include <windows.h>

#include "platform/console_handles.hpp"
#include "platform/standard_input_system.hpp"

namespace zentob::platform {

namespace {

HANDLE standardInputHandle() { return GetStdHandle(STD_INPUT_HANDLE); }

ReadResult readHandle(HANDLE handle, char* destination, std::size_t count) {
    DWORD got = 0;
    if (ReadFile(handle, destination, static_cast<DWORD>(count), &got, nullptr)) return {got, false};
    // A pipe whose writer has gone ends its input.
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, false};
    return {0, true};
}

}  // namespace

bool writeRequest(OutputHandle handle, const char* bytes, std::size_t count) {
    const HANDLE target = GetStdHandle(handle == OutputHandle::standardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (target == nullptr || target == INVALID_HANDLE_VALUE) return false;
    // A zero-byte write reaches the reader of a Windows pipe as a read of zero
    // bytes, which it takes for the end of the output; there is nothing to say.
    if (count == 0) return true;
    DWORD written = 0;
    return WriteFile(target, bytes, static_cast<DWORD>(count), &written, nullptr) && written == count;
}

namespace system {

StandardInput::Kind standardInputKind() {
    const HANDLE input = standardInputHandle();
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) return StandardInput::Kind::terminal;
    if (GetFileType(input) == FILE_TYPE_DISK) return StandardInput::Kind::regularFile;
    return StandardInput::Kind::stream;
}

ReadResult readStandardInput(char* destination, std::size_t count) {
    return readHandle(standardInputHandle(), destination, count);
}

ReadResult readTypedLine(char* destination, std::size_t capacity) {
    // The console's line input hands over the edited line already ended by
    // CR LF, and what does not fit comes with the next read; Ctrl-Z at the start
    // of a line comes as a read of no bytes. A Ctrl-C aborts the read while the
    // break handler takes over on its own thread; when Ctrl-C is ignored, the
    // line is simply asked for again.
    const std::size_t request = capacity < StandardInput::longestTypedLine ? capacity : StandardInput::longestTypedLine;
    for (;;) {
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        const BOOL done = ReadFile(standardInputHandle(), destination, static_cast<DWORD>(request), &got, nullptr);
        if (GetLastError() == ERROR_OPERATION_ABORTED && got == 0) continue;
        if (!done) return {0, true};
        return {got, false};
    }
}

bool stepBackStandardInput(std::size_t count) {
    LARGE_INTEGER move;
    move.QuadPart = -static_cast<LONGLONG>(count);
    return SetFilePointerEx(standardInputHandle(), move, nullptr, FILE_CURRENT) != 0;
}

}  // namespace system

}  // namespace zentob::platform
