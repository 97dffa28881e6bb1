#pragma once
// Runs zentob as a real process with exact standard-input bytes and collects
// standard output, standard error and the exit status byte for byte.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

std::string zentobExecutable();

// zentob's argument vector and environment as execve wants them: the message-file
// variable (when given), the extra variables, and the sanitizer settings and PATH
// of the test process. The pointers stay valid as long as the object lives.
class ChildCommand {
public:
    ChildCommand(const std::vector<std::string>& arguments, const std::optional<std::string>& messageFile,
                 const std::vector<std::string>& extraEnvironment = {});
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;
    const char* path() const { return executable_.c_str(); }
    char* const* argv() { return argv_.data(); }
    char* const* envp() { return envp_.data(); }

private:
    std::string executable_;
    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};
ProcessResult runZentob(const ProcessSpec& spec);

// A temporary file that lives until the test process ends; returns its path.
std::string temporaryFile(const std::string& contents);

// One 80-byte message-file record: the content, blanks up to byte 78, then CR LF.
std::string messageRecord(const std::string& content);

// Convenience for the common case: lines joined with CR LF, each line ended by CR LF.
std::string crlfLines(const std::vector<std::string>& lines);

}  // namespace zentob::testing
