#include <windows.h>

#include <cstdint>

#include "platform/files.hpp"
#include "platform/win32_text.hpp"

namespace zentob::platform {

namespace {

// Windows keeps the significant bits of a handle in its low 32 bits, so that
// handles pass between 32-bit and 64-bit processes; INVALID_HANDLE_VALUE is -1.
int descriptorOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }
HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor)); }

}  // namespace

int openFileForReading(const char* path) {
    const std::wstring widePath = system::wideFromUtf8(path);
    // Without backup semantics a directory does not open; anything that is not
    // a disk file (CON, a named pipe, a device) could block a read and counts as
    // not openable. A named pipe without a server fails at once.
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return -1;
    }
    return descriptorOf(file);
}

FileReadResult readFile(int descriptor, char* destination, std::size_t count) {
    std::size_t total = 0;
    while (total < count) {
        DWORD got = 0;
        if (!ReadFile(handleOf(descriptor), destination + total, static_cast<DWORD>(count - total), &got, nullptr)) {
            return {total, true};
        }
        if (got == 0) break;
        total += got;
    }
    return {total, false};
}

bool closeFile(int descriptor) { return CloseHandle(handleOf(descriptor)) != 0; }

}  // namespace zentob::platform
