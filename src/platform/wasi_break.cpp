#include "platform/process.hpp"

// WASI has no signals. The host that runs the module delivers the console break
// by calling the exported function below while the program waits inside a read
// or a write it has asked the host for, as SIGINT interrupts a system call
// elsewhere; the handler ends the process through proc_exit, so the call does
// not return into the interrupted read or write. A host that calls it at any
// other moment interrupts the program wherever it is, as a signal would.
namespace zentob::platform {

namespace {

// Set once at start-up, before the host can deliver a break; read by the export.
BreakHandler installedBreakHandler = nullptr;

}  // namespace

// A write to a pipe whose reader has gone fails with EPIPE by itself: there is
// no signal to ignore.
void ignoreBrokenPipe() {}

void installBreakHandler(BreakHandler handler) { installedBreakHandler = handler; }

}  // namespace zentob::platform

// Before start-up has installed the handler a break does nothing: the program
// has written nothing yet that a break message should follow.
extern "C" __attribute__((export_name("zentob_console_break"))) void zentob_console_break() {
    if (zentob::platform::installedBreakHandler != nullptr) zentob::platform::installedBreakHandler();
}

// A host that runs the module on a browser's own thread suspends it inside a
// read or a write and resumes it later (binaryen's asyncify, applied to the
// page's copy of the module): the call stack is saved into this area while the
// program waits. It lives in the module's own memory, where nothing else
// touches it, and is exported by its address (the link option in
// CMakeLists.txt): a command module runs its constructors again in every
// exported function, so the host cannot ask a function for it. Its first two
// words are asyncify's: where the saved stack goes next and where the area
// ends. The deepest stack of a read or a write takes well under a tenth of it.
struct SuspensionArea {
    unsigned char* next;
    unsigned char* end;
    unsigned char stack[16384];
};

extern "C" SuspensionArea zentob_suspension_area;
SuspensionArea zentob_suspension_area = {
    zentob_suspension_area.stack, zentob_suspension_area.stack + sizeof zentob_suspension_area.stack, {}};
