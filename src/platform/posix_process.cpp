#include "platform/process.hpp"

#include <csignal>
#include <unistd.h>

extern char** environ;

namespace zentob::platform {

namespace {

// Set once at start-up, before the signal can be delivered; read by the trampoline.
BreakHandler installedBreakHandler = nullptr;

// The handler ends the process itself, with the exit code the program gives a break.
extern "C" void onBreakSignal(int) {
    if (installedBreakHandler != nullptr) installedBreakHandler();
}

}  // namespace

void exitProcess(int exitCode) { _exit(exitCode); }

void ignoreBrokenPipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

void installBreakHandler(BreakHandler handler) {
    struct sigaction previous {};
    if (sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    installedBreakHandler = handler;
    struct sigaction action {};
    action.sa_handler = onBreakSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

std::string commandTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

const char* const* environmentBlock() { return environ; }

}  // namespace zentob::platform
