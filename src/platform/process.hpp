#pragma once
// Process-wide services: exit, the console break, the command tail and the environment.

#include <string>

namespace zentob::platform {

[[noreturn]] void exitProcess(int exitCode);

// A write to a pipe whose reader has gone must fail and be reported, not kill us.
void ignoreBrokenPipe();

using BreakHandler = void (*)();

// Installs the handler for the console break (SIGINT). A break that arrives
// already ignored, as for a background job, stays ignored. The handler must only
// do async-signal-safe work and must not return.
void installBreakHandler(BreakHandler handler);

// The program's arguments joined by single blanks.
std::string commandTail(int argc, const char* const* argv);

// The process environment, NAME=VALUE strings ending with a null pointer.
const char* const* environmentBlock();

}  // namespace zentob::platform
