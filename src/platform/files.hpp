#pragma once
// Reading a file: used only for the message file.

#include <cstddef>

namespace zentob::platform {

struct FileReadResult {
    std::size_t count = 0;
    bool failed = false;
};

// A descriptor, or -1 when the file cannot be opened. Directories count as not
// openable; the open never blocks, even on a FIFO with no writer behind it.
int openFileForReading(const char* path);

// Reads until `count` bytes, the end of the file, or a failure.
FileReadResult readFile(int descriptor, char* destination, std::size_t count);

bool closeFile(int descriptor);

}  // namespace zentob::platform
