#include <csignal>

#include "platform/process.hpp"

namespace zentob::platform {

namespace {

// Set once at start-up, before the signal can be delivered; read by the trampoline.
BreakHandler installedBreakHandler = nullptr;

// The handler ends the process itself, with the exit code the program gives a break.
extern "C" void onBreakSignal(int) {
    if (installedBreakHandler != nullptr) installedBreakHandler();
}

}  // namespace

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

}  // namespace zentob::platform
