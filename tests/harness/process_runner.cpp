/*
 * Runs one child process to its end: it prepares the pipes or the input file, forks, and then
 * serves the child's input and both its outputs from a single poll loop, so that neither process
 * waits for ever on a full pipe. A descriptor of -1 stands for a closed or unused end, and the
 * loop's conditions rest on that. The loop normally ends when both outputs are closed; past the
 * deadline the child is killed instead. The child is reaped only after that, and its status goes
 * into the ProcessResult.
 */
#include "harness/process_runner.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zentob::testing {

namespace {

struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
};

Pipe makePipe() {
    int ends[2];
    // Without O_CLOEXEC the child would keep a write end of its own input across exec and never
    // meet the end of input. The copies dup2 makes on the standard descriptors do not carry the
    // flag, so they survive.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return {ends[0], ends[1]};
}

// The -1 makes a second call harmless and tells the poll loop that this end is gone.
void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

int temporaryInputFile(const std::string& contents) {
    char path[] = "/tmp/zentob-input-XXXXXX";
    const int descriptor = ::mkstemp(path);
    if (descriptor < 0) throw std::runtime_error("mkstemp failed");
    ::unlink(path);
    // The file has lost its name by now and lives only as long as a descriptor to it is open, so
    // nothing is left behind in /tmp.
    writeWhole(descriptor, contents);
    ::lseek(descriptor, 0, SEEK_SET);
    // The offset is back at 0 because the child reads through this same open file, offset
    // included.
    return descriptor;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// In the forked child: its standard handles as the ProcessSpec asks, then zentob.
// Only async-signal-safe calls from here to exec.
[[noreturn]] void execChild(const ProcessSpec& spec, ChildCommand& command, const Pipe& input, int inputFile,
                            const Pipe& output, const Pipe& error) {
    switch (spec.inputKind) {
    case InputKind::pipe:
    case InputKind::pipeByteByByte:
        ::dup2(input.readEnd, STDIN_FILENO);
        break;
    case InputKind::regularFile:
        ::dup2(inputFile, STDIN_FILENO);
        break;
    case InputKind::devNull: {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        break;
    }
    case InputKind::directory: {
        const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
        ::dup2(directory, STDIN_FILENO);
        break;
    }
    case InputKind::closed:
        ::close(STDIN_FILENO);
        break;
    }
    switch (spec.outputKind) {
    case OutputKind::capture:
    case OutputKind::pipeWithoutReader:
        ::dup2(output.writeEnd, STDOUT_FILENO);
        break;
    case OutputKind::devFull: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, STDOUT_FILENO);
        break;
    }
    case OutputKind::closed:
        ::close(STDOUT_FILENO);
        break;
    }
    ::dup2(error.writeEnd, STDERR_FILENO);
    // The child starts with the default disposition of SIGINT and SIGPIPE.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(command.path(), command.argv(), command.envp());
    ::_exit(127);
}

}  // namespace

ProcessResult runZentob(const ProcessSpec& spec) {
    ChildCommand command(spec.arguments, spec.messageFile, spec.extraEnvironment);

    Pipe input;
    int inputFile = -1;
    if (spec.inputKind == InputKind::pipe || spec.inputKind == InputKind::pipeByteByByte) input = makePipe();
    if (spec.inputKind == InputKind::regularFile) inputFile = temporaryInputFile(spec.input);
    Pipe output;
    if (spec.outputKind == OutputKind::capture || spec.outputKind == OutputKind::pipeWithoutReader) output = makePipe();
    // Closed before the fork, so that no process holds a reader and even the child's first write
    // finds none.
    if (spec.outputKind == OutputKind::pipeWithoutReader) closeIfOpen(output.readEnd);
    Pipe error = makePipe();

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        execChild(spec, command, input, inputFile, output, error);
    }

    // The parent must drop the child's ends: while it held a write end of an output pipe, reading
    // that pipe would never report end of file.
    closeIfOpen(input.readEnd);
    closeIfOpen(output.writeEnd);
    closeIfOpen(error.writeEnd);
    // A blocking write of a long input could stall here while the child is itself stuck on output
    // that nobody reads.
    if (input.writeEnd >= 0) ::fcntl(input.writeEnd, F_SETFL, O_NONBLOCK);

    ProcessResult result;
    std::size_t inputWritten = 0;
    bool interruptSent = false;
    // This matters when the input stays open: with nothing left to write, polling the write end
    // would report it ready at once, round after round.
    bool writingDone = spec.input.empty();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(spec.timeoutMilliseconds);
    // Our write end of the input pipe must not raise SIGPIPE in the test process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousPipeAction {};
    ::sigaction(SIGPIPE, &ignore, &previousPipeAction);

    // With no input to send, closing the pipe is what gives the child its end of input.
    if (input.writeEnd >= 0 && spec.input.empty() && !spec.keepInputOpen) closeIfOpen(input.writeEnd);
    while (output.readEnd >= 0 || error.readEnd >= 0) {
        // The poll below waits at most 50 ms, so a silent child cannot keep the deadline from
        // being noticed.
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        pollfd fds[3];
        nfds_t count = 0;
        if (output.readEnd >= 0) fds[count++] = {output.readEnd, POLLIN, 0};
        if (error.readEnd >= 0) fds[count++] = {error.readEnd, POLLIN, 0};
        const bool writing = input.writeEnd >= 0 && !interruptSent && !writingDone &&
                             !(spec.holdInputUntilOutputClosed && output.readEnd >= 0);
        if (writing) fds[count++] = {input.writeEnd, POLLOUT, 0};
        if (::poll(fds, count, 50) < 0 && errno != EINTR) break;
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == input.writeEnd) {
                const std::size_t chunk =
                    spec.inputKind == InputKind::pipeByteByByte ? 1 : spec.input.size() - inputWritten;
                const ssize_t n = ::write(input.writeEnd, spec.input.data() + inputWritten, chunk);
                if (n > 0) inputWritten += static_cast<std::size_t>(n);
                // A lasting error, such as EPIPE once the child has stopped reading, counts as
                // everything written, so the end is handled as after a full write. EAGAIN only
                // means the pipe is full, and the rest is tried again.
                if (n < 0 && errno != EAGAIN) inputWritten = spec.input.size();
                if (inputWritten == spec.input.size()) {
                    if (spec.keepInputOpen) {
                        writingDone = true;
                    } else {
                        closeIfOpen(input.writeEnd);
                    }
                }
                if (spec.inputKind == InputKind::pipeByteByByte) std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            const bool isOutput = fds[i].fd == output.readEnd;
            // A hang-up also sets revents; the read then returns 0 and the end is closed here.
            if (n <= 0) {
                closeIfOpen(isOutput ? output.readEnd : error.readEnd);
                continue;
            }
            (isOutput ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            // The limit is tested after a whole read, so more bytes than asked for may have
            // arrived. Closing this end also releases input held back by
            // holdInputUntilOutputClosed.
            if (isOutput && spec.closeOutputAfter && result.out.size() >= *spec.closeOutputAfter) {
                closeIfOpen(output.readEnd);
            }
            // Both tests look at all the output so far, so a prompt that arrives split over two
            // reads is still recognised.
            const bool interruptNow =
                (spec.interruptWhenOutputEndsWith && endsWith(result.out, *spec.interruptWhenOutputEndsWith)) ||
                (spec.interruptAfterOutputBytes && result.out.size() >= *spec.interruptAfterOutputBytes);
            if (isOutput && interruptNow && !interruptSent) {
                ::kill(child, SIGINT);
                interruptSent = true;
            }
        }
    }
    // A child that has closed its outputs but still reads now meets the end of input, so the wait
    // below can finish.
    closeIfOpen(input.writeEnd);
    closeIfOpen(output.readEnd);
    closeIfOpen(error.readEnd);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGPIPE, &previousPipeAction, nullptr);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signalNumber = WTERMSIG(status);
    if (inputFile >= 0) {
        // The child's reads moved this shared offset; with the child reaped, it has come to rest.
        result.inputOffsetAfter = ::lseek(inputFile, 0, SEEK_CUR);
        ::close(inputFile);
    }
    return result;
}

}  // namespace zentob::testing
