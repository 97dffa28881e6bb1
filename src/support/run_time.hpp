#pragma once
// Start-up, the normal end, the console break, and the settings and the one
// record buffer that start-up prepares for the console statements.

#include <cstddef>

namespace zentob::support {

// Checks and settings before the dialogue's first statement; a failure is
// reported and ends the process with exit code 255.
void startUp(int argc, const char* const* argv);

// Choice 0: closes the console units, paying the owed line end, and exits with 0.
[[noreturn]] void normalEnd();

// Installed by start-up for Ctrl-C: the break message, the owed line end, exit 254.
void consoleBreakHandler();

std::size_t recordLengthLimit();

// Shared by console output and input. It holds a record of recordLengthLimit
// bytes and never less than the reader's first 82-byte block, plus the two
// bytes by which a too-long input line may overshoot before it is refused.
struct RecordBuffer {
    char* bytes = nullptr;
    std::size_t capacity = 0;
};
RecordBuffer recordBuffer();

// The console output unit is connected by the first write statement.
void connectConsoleOutput();

}  // namespace zentob::support
