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
