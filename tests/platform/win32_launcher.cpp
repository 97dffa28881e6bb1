/*
 * Runs the program under test as a child process and returns its output, its exit code and how
 * long it lived after its input ended. launchZentob makes three pipes, starts the child, and lets
 * two Collector threads drain its output while the input is written. Depending on the ending asked
 * for, it first waits until enough output has come, then closes the input, sends console breaks,
 * or does both. The collectors finish only when the write ends of their pipes are closed, so the
 * parent gives up its copies right after the start.
 */
#include "platform/win32_launcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#ifndef ZENTOB_BUILD_EXECUTABLE
#error "ZENTOB_BUILD_EXECUTABLE must name zentob.exe"
#endif

namespace zentob::testing {

namespace {

// The launcher takes no part in the console events it sends.
BOOL WINAPI ignoreConsoleEvent(DWORD) { return TRUE; }

// Plain handles without a destructor: whoever receives them closes both.
struct PipeEnds {
    HANDLE ours = nullptr;
    HANDLE childs = nullptr;
};

// The child's end is inherited, ours is not.
PipeEnds childPipe(bool childReads) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    PipeEnds ends = childReads ? PipeEnds{writeEnd, readEnd} : PipeEnds{readEnd, writeEnd};
    // CreatePipe made both ends inheritable. If the child inherited the write end of its own
    // input, closing ours would leave a writer, and the child would never see the end.
    SetHandleInformation(ends.ours, HANDLE_FLAG_INHERIT, 0);
    return ends;
}

// Collects what the child writes on one pipe, on a thread of its own, so that
// a child that fills one pipe never waits on us.
class Collector {
public:
    explicit Collector(HANDLE source) : source_(source), thread_([this] { run(); }) {}
    // The thread still reads from the handle, so it is joined before the handle is closed. After
    // finish() there is nothing left to join.
    ~Collector() {
        if (thread_.joinable()) thread_.join();
        CloseHandle(source_);
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // To be called once: a second join would throw. After the join the bytes are complete.
    std::string finish() {
        thread_.join();
        return bytes();
    }
    std::string bytes() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }

private:
    void run() {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(source_, buffer, sizeof buffer, &got, nullptr) && got != 0) {
            // The lock is taken only after the read returns, so bytes() is not held up while the
            // child is silent.
            const std::lock_guard<std::mutex> lock(mutex_);
            bytes_.append(buffer, got);
        }
    }

    HANDLE source_;
    std::mutex mutex_;
    std::string bytes_;
    // Declared last, because the thread starts in the constructor and uses the members above at
    // once.
    std::thread thread_;
};

void writeAll(HANDLE target, const std::string& bytes) {
    DWORD written = 0;
    if (!bytes.empty()) {
        EXPECT_TRUE(WriteFile(target, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        EXPECT_EQ(written, bytes.size());
    }
}

// Only the length is compared, every 10 milliseconds for up to 30 seconds; the text itself is left
// to the caller.
bool awaitOutput(Collector& output, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output.bytes().size() < expected.size()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(10);
    }
    return true;
}

// Ctrl-C on the child's console: we attach to it, and leave it again.
void sendBreaks(DWORD childProcess, int count, HANDLE inputToClose) {
    // A process can be attached to only one console, so it leaves its own first.
    FreeConsole();
    EXPECT_TRUE(AttachConsole(childProcess)) << GetLastError();
    // The event reaches every process on the console, this one included; without the handler
    // Ctrl-C would end the tests.
    SetConsoleCtrlHandler(ignoreConsoleEvent, TRUE);
    for (int i = 0; i < count; ++i) EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    if (inputToClose != nullptr) CloseHandle(inputToClose);
    FreeConsole();
}

}  // namespace

std::wstring zentobExecutable() {
    // The build names it by its Unix path; Wine's drive Z: is the Unix root.
    std::wstring path = L"Z:";
    // "/build/zentob.exe" becomes "Z:\build\zentob.exe".
    for (const char* c = ZENTOB_BUILD_EXECUTABLE; *c != '\0'; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

LaunchResult launchZentob(const LaunchSpec& spec) {
    const PipeEnds input = childPipe(true), output = childPipe(false), error = childPipe(false);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.childs;
    startup.hStdOutput = output.childs;
    startup.hStdError = error.childs;
    const bool breaks =
        spec.ending == LaunchSpec::Ending::breakAndCloseInput || spec.ending == LaunchSpec::Ending::twoBreaks;
    DWORD flags = spec.ending != LaunchSpec::Ending::closeInput ? CREATE_NEW_CONSOLE : 0;
    std::wstring environment;
    if (spec.environment) {
        environment = *spec.environment;
        flags |= CREATE_UNICODE_ENVIRONMENT;
    }
    // CreateProcessW may write into the command line, so it gets a copy of its own. The executable
    // is passed separately, which leaves the name in the command line free to be any text.
    std::wstring commandLine = spec.commandLine;
    const std::wstring executable = zentobExecutable();
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                                        spec.environment ? environment.data() : nullptr, nullptr, &startup, &process);
    CloseHandle(input.childs);
    CloseHandle(output.childs);
    CloseHandle(error.childs);
    LaunchResult result;
    if (!started) {
        ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
        CloseHandle(input.ours);
        CloseHandle(output.ours);
        CloseHandle(error.ours);
        return result;
    }
    Collector out(output.ours), err(error.ours);
    writeAll(input.ours, spec.input);
    HANDLE openInput = input.ours;
    auto inputEnded = std::chrono::steady_clock::now();
    if (!breaks) {
        if (spec.ending == LaunchSpec::Ending::closeInputAtConsole) {
            EXPECT_TRUE(awaitOutput(out, spec.outputBeforeBreak)) << out.bytes();
        }
        // Taken just before the close, so the measured time can only come out longer than the
        // child's wait, not shorter.
        inputEnded = std::chrono::steady_clock::now();
        CloseHandle(openInput);
        openInput = nullptr;
    } else {
        EXPECT_TRUE(awaitOutput(out, spec.outputBeforeBreak)) << out.bytes();
        const bool closing = spec.ending == LaunchSpec::Ending::breakAndCloseInput;
        // With two breaks the input stays open until the child has ended, so no end of input
        // competes with them.
        sendBreaks(process.dwProcessId, closing ? 1 : 2, closing ? openInput : nullptr);
        if (closing) openInput = nullptr;
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "zentob.exe did not end within a minute";
        // A child left running would keep its pipes open, and finish() below would wait without
        // end.
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    result.afterInputEnd =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inputEnded);
    if (openInput != nullptr) CloseHandle(openInput);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    result.out = out.finish();
    result.err = err.finish();
    return result;
}

}  // namespace zentob::testing
