#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console_handles.hpp"
#include "platform/standard_input_system.hpp"

namespace zentob::platform {

namespace {

ssize_t readRetrying(int descriptor, char* destination, std::size_t count) {
    ssize_t result;
    do {
        result = ::read(descriptor, destination, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Repeated only while a signal interrupts the call before any byte; a partial
// count is the request's failure, never a reason to write the rest. Out of the
// way of the usual outcome, the whole count at the first call.
[[gnu::noinline, gnu::cold]] bool writeRetrying(int descriptor, const char* bytes, std::size_t count, ssize_t written) {
    while (written < 0 && errno == EINTR) written = ::write(descriptor, bytes, count);
    return written >= 0 && static_cast<std::size_t>(written) == count;
}

}  // namespace

bool writeRequest(OutputHandle handle, const char* bytes, std::size_t count) {
    const int descriptor = handle == OutputHandle::standardOutput ? STDOUT_FILENO : STDERR_FILENO;
    const ssize_t written = ::write(descriptor, bytes, count);
    if (written >= 0 && static_cast<std::size_t>(written) == count) return true;
    return writeRetrying(descriptor, bytes, count, written);
}

namespace system {

StandardInput::Kind standardInputKind() {
    struct stat status {};
    if (::isatty(STDIN_FILENO) == 1) return StandardInput::Kind::terminal;
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) return StandardInput::Kind::regularFile;
    return StandardInput::Kind::stream;
}

ReadResult readStandardInput(char* destination, std::size_t count) {
    const ssize_t got = readRetrying(STDIN_FILENO, destination, count);
    if (got < 0) return {0, true};
    return {static_cast<std::size_t>(got), false};
}

ReadResult readTypedLine(char* destination, std::size_t capacity) {
    // A terminal in its line mode returns one whole line per read and ends it
    // with LF alone; a literal LF typed inside it (Ctrl-V Ctrl-J) is an ordinary
    // character, so only the line's last byte is widened to CR LF.
    const std::size_t request = capacity - 1 < StandardInput::longestTypedLine ? capacity - 1
                                                                               : StandardInput::longestTypedLine;
    const ssize_t got = readRetrying(STDIN_FILENO, destination, request);
    if (got < 0) return {0, true};
    std::size_t count = static_cast<std::size_t>(got);
    if (count > 0 && destination[count - 1] == '\n') {
        destination[count - 1] = '\r';
        destination[count++] = '\n';
    }
    return {count, false};
}

bool stepBackStandardInput(std::size_t count) {
    return ::lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) != static_cast<off_t>(-1);
}

}  // namespace system

}  // namespace zentob::platform
