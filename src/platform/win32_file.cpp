/*
 * Opens and reads disk files through Win32 handles, which callers hold as int descriptors. Opening
 * answers -1 for whatever fails to open or is not a disk file; a descriptor it returns stays open
 * until closeFile.
 */
#include <windows.h>

#include "platform/files.hpp"
#include "platform/win32_decisions.hpp"
#include "platform/win32_text.hpp"

namespace zentob::platform {

int openFileForReading(const char* path) {
    const std::wstring widePath = system::wideFromUtf8(path);
    // Without backup semantics a directory does not open. A named pipe without
    // a server fails at once.
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (!win32::openableFileType(GetFileType(file))) {
        CloseHandle(file);
        return -1;
    }
    return win32::descriptorOf(file);
}

FileReadResult readFile(int descriptor, char* destination, std::size_t count) {
    std::size_t total = 0;
    // One ReadFile may deliver less than asked, so reading goes on until count is reached or a
    // read brings zero bytes, the end of the file. A failure still returns the bytes gathered
    // before it.
    while (total < count) {
        DWORD got = 0;
        if (!ReadFile(win32::handleOf(descriptor), destination + total, static_cast<DWORD>(count - total), &got, nullptr)) {
            return {total, true};
        }
        if (got == 0) break;
        total += got;
    }
    return {total, false};
}

bool closeFile(int descriptor) { return CloseHandle(win32::handleOf(descriptor)) != 0; }

}  // namespace zentob::platform
