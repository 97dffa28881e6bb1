#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/process.hpp"
#include "platform/win32_break.hpp"
#include "platform/win32_decisions.hpp"
#include "platform/win32_text.hpp"

namespace zentob::platform {

namespace {

// Set once at start-up, before a console event can arrive; read by the handler thread.
BreakHandler installedBreakHandler = nullptr;
HANDLE mainThread = nullptr;
std::atomic<bool> breakTaken{false};

// SuspendThread only asks for the stop: the thread may run on, and finish a
// write it is inside, until the system has stopped it. Reading its context
// waits for that.
void stopMainThread() {
    SuspendThread(mainThread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(mainThread, &context);
}

// Windows runs this on a thread of its own. The main thread is stopped first,
// so that no output of the interrupted statement follows the break message; a
// second event waits for the first to end the process.
BOOL WINAPI onConsoleControl(DWORD event) {
    switch (win32::controlActionFor(event, breakTaken)) {
        case win32::ControlAction::passOn:
            return FALSE;
        case win32::ControlAction::awaitFirstBreak:
            Sleep(INFINITE);
            return TRUE;
        case win32::ControlAction::reportBreak:
            break;
    }
    stopMainThread();
    installedBreakHandler();  // ends the process, with the exit code the program gives a break
    return TRUE;
}

}  // namespace

void exitProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

// A write to a pipe whose reader has gone fails with an error here; there is no signal to ignore.
void ignoreBrokenPipe() {}

void installBreakHandler(BreakHandler handler) {
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                         THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0)) {
        return;
    }
    installedBreakHandler = handler;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// The raw text after the program's name, as the user typed it.
std::string commandTail(int, const char* const*) { return system::utf8FromWide(win32::commandTailOf(GetCommandLineW())); }

// NAME=VALUE strings in UTF-8, copied once from the process's environment block.
const char* const* environmentBlock() {
    static std::vector<std::string> entries;
    static std::vector<const char*> pointers;
    if (pointers.empty()) {
        wchar_t* block = GetEnvironmentStringsW();
        entries = win32::environmentEntriesOf(block);
        if (block != nullptr) FreeEnvironmentStringsW(block);
        for (const std::string& entry : entries) pointers.push_back(entry.c_str());
        pointers.push_back(nullptr);
    }
    return pointers.data();
}

// Not asked for yet: the Windows forms name their message file by the variable.
const char* executablePath() { return nullptr; }

namespace win32 {

void awaitPendingBreak(const ReadResult& result) {
    DWORD attached = 0;
    if (!mayAwaitBreak(result, installedBreakHandler != nullptr, GetConsoleProcessList(&attached, 1))) return;
    // A break handler that starts meanwhile stops this thread and ends the process.
    Sleep(pendingBreakWaitMilliseconds);
}

}  // namespace win32

}  // namespace zentob::platform
