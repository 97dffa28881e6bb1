#pragma once
// Start-up, the normal end and the console break.

#include <cstddef>

namespace zentob::support {

// What start-up settles for the rest of the run.
struct StartUpSettings {
    std::size_t recordLength = 0;  // of the console units, from the command line or the default
};

// Checks and settings before the dialogue's first statement; a failure is
// reported and ends the process.
StartUpSettings startUp(int argc, const char* const* argv);

// Choice 0: closes the console output, paying the owed line end, and exits normally.
[[noreturn]] void normalEnd();

// Installed by start-up for Ctrl-C: the break message, the owed line end, exitBreak.
void consoleBreakHandler();

}  // namespace zentob::support
