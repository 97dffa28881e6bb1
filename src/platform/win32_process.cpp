#include <windows.h>

#include <atomic>
#include <cwchar>
#include <vector>

#include "platform/process.hpp"
#include "platform/win32_text.hpp"

namespace zentob::platform {

namespace {

// Set once at start-up, before a console event can arrive; read by the handler thread.
BreakHandler installedBreakHandler = nullptr;
HANDLE mainThread = nullptr;
std::atomic<bool> breakTaken{false};

// Windows runs this on a thread of its own. The main thread is stopped first,
// so that no output of the interrupted statement follows the break message; a
// second event waits for the first to end the process.
BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (breakTaken.exchange(true)) {
        Sleep(INFINITE);
    }
    SuspendThread(mainThread);
    installedBreakHandler();  // ends the process, with the exit code the program gives a break
    return TRUE;
}

}  // namespace

void exitProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

// A write to a pipe whose reader has gone fails with an error here; there is no signal to ignore.
void ignoreBrokenPipe() {}

void installBreakHandler(BreakHandler handler) {
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                         THREAD_SUSPEND_RESUME, FALSE, 0)) {
        return;
    }
    installedBreakHandler = handler;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// The raw text after the program's name, as the user typed it: the name runs
// to its closing quote when it begins with one, else to the first blank or tab.
std::string commandTail(int, const char* const*) {
    const wchar_t* tail = GetCommandLineW();
    if (*tail == L'"') {
        ++tail;
        while (*tail != L'\0' && *tail != L'"') ++tail;
        if (*tail == L'"') ++tail;
    } else {
        while (*tail != L'\0' && *tail != L' ' && *tail != L'\t') ++tail;
    }
    return system::utf8FromWide(tail);
}

// NAME=VALUE strings in UTF-8, copied once from the process's environment block.
const char* const* environmentBlock() {
    static std::vector<std::string> entries;
    static std::vector<const char*> pointers;
    if (pointers.empty()) {
        wchar_t* block = GetEnvironmentStringsW();
        for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            entries.push_back(system::utf8FromWide(entry));
        }
        if (block != nullptr) FreeEnvironmentStringsW(block);
        for (const std::string& entry : entries) pointers.push_back(entry.c_str());
        pointers.push_back(nullptr);
    }
    return pointers.data();
}

}  // namespace zentob::platform
