/*
 * Loads a file through a raw descriptor that the caller gets from the open, passes to the reads
 * and must close.
 */
#include "platform/files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentob::platform {

int openFileForReading(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return -1;
    struct stat status {};
    // A read-only open succeeds on a directory, so only the file's mode can reject it.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

FileReadResult readFile(int descriptor, char* destination, std::size_t count) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(descriptor, destination + total, count - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {total, true};
        }
        // A short count without failure means end of file: 10 bytes there, 64 asked, gives {10,
        // false}.
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return {total, false};
}

bool closeFile(int descriptor) { return ::close(descriptor) == 0; }

}  // namespace zentob::platform
