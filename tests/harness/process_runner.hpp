#pragma once
// Runs zentob as a real process with exact standard-input bytes and collects
// standard output, standard error and the exit status byte for byte.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_command.hpp"
#include "harness/fixture_files.hpp"

namespace zentob::testing {

enum class InputKind {
    pipe,             // written by us as fast as the child reads it
    pipeByteByByte,   // written one byte per write, with a pause, to show chunking does not matter
    regularFile,      // a temporary file opened on standard input
    devNull,
    directory,        // a directory opened for reading: every read fails
    closed,           // no standard input at all
};

enum class OutputKind {
    capture,  // a pipe read by us
    devFull,  // every write fails with "no space"
    closed,   // no standard output at all
    pipeWithoutReader,  // a pipe whose reader has already gone
};

struct ProcessSpec {
    std::vector<std::string> arguments{};
    std::string input{};
    InputKind inputKind = InputKind::pipe;
    OutputKind outputKind = OutputKind::capture;
    // Value of the message-file variable. Tests never rely on a machine's own
    // message file, so by default it names a file that does not exist.
    std::optional<std::string> messageFile = std::string("/nonexistent/zentob-tests/vexlon.err");
    std::vector<std::string> extraEnvironment{};  // NAME=VALUE
    // Keep standard input open after the input is written, so the child waits
    // at its next read instead of meeting the end of input.
    bool keepInputOpen = false;
    // Close our end of standard output once this many bytes have arrived.
    std::optional<std::size_t> closeOutputAfter{};
    // Write no input until standard output has been closed by closeOutputAfter.
    bool holdInputUntilOutputClosed = false;
    // Send SIGINT once standard output ends with this text (and stop writing input).
    std::optional<std::string> interruptWhenOutputEndsWith{};
    // Send SIGINT once this many bytes of standard output have arrived.
    std::optional<std::size_t> interruptAfterOutputBytes{};
    // Give up, kill the child and fail after this long.
    int timeoutMilliseconds = 60000;
};

struct ProcessResult {
    std::string out;
    std::string err;
    int exitCode = -1;       // -1 when ended by a signal
    int signalNumber = 0;
    bool timedOut = false;
    long long inputOffsetAfter = -1;  // for a regular-file input: where the shared file offset was left
};

ProcessResult runZentob(const ProcessSpec& spec);

}  // namespace zentob::testing
