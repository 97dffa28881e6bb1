#pragma once
// Process-wide services: exit, the console break, the command tail and the environment.

#include <string>

namespace zentob::platform {

[[noreturn]] void exitProcess(int exitCode);

// A write to a pipe whose reader has gone must fail and be reported, not kill us.
void ignoreBrokenPipe();

using BreakHandler = void (*)();

// Installs the handler for the console break: SIGINT, or the console's Ctrl-C
// and Ctrl-Break. A SIGINT that arrives already ignored, as for a background
// job, stays ignored. The handler must only do async-signal-safe work, and it
// ends the process: it does not return.
void installBreakHandler(BreakHandler handler);

// The text after the program's name: the arguments joined by single blanks, or
// where the system keeps the command line as typed, that text itself.
std::string commandTail(int argc, const char* const* argv);

// The process environment, NAME=VALUE strings ending with a null pointer.
const char* const* environmentBlock();

// The path by which this executable was started, as the system handed it over
// (possibly relative to the working directory), or nullptr where the system
// does not tell. Read without any file system: it works in an empty root.
const char* executablePath();

}  // namespace zentob::platform
