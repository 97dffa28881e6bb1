/*
 * Loads a write log whole, then walks its records and issues each as a write. Loading ends before
 * the first request goes out, so reads of the log do not mix with the replayed writes. The bytes
 * are written straight from the log buffer.
 */
#include "play.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace replay {

namespace {

// Assembles the number byte by byte, so it needs no alignment and does not depend on the host's
// byte order.
std::uint32_t numberAt(const unsigned char* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

}  // namespace

// A regular file's size is known and read into a buffer of that size at
// once; a pipe's log is read into a buffer that doubles.
int playWriteLog(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return 2;
    const bool sizeKnown = S_ISREG(status.st_mode);
    const auto knownSize = static_cast<std::size_t>(status.st_size);
    // An empty file still gets one byte, because malloc(0) may return null, which would look like
    // a failed allocation.
    std::size_t capacity = sizeKnown ? (knownSize == 0 ? 1 : knownSize) : std::size_t{1} << 20;
    auto* log = static_cast<unsigned char*>(std::malloc(capacity));
    std::size_t size = 0;
    while (log != nullptr && !(sizeKnown && size == knownSize)) {
        if (size == capacity) {
            auto* grown = static_cast<unsigned char*>(std::realloc(log, capacity *= 2));
            if (grown == nullptr) break;
            log = grown;
        }
        const ssize_t part = read(descriptor, log + size, capacity - size);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0 || (part == 0 && sizeKnown)) {
            std::free(log);
            return 2;
        }
        if (part == 0) break;
        size += static_cast<std::size_t>(part);
    }
    if (log == nullptr) return 2;
    for (std::size_t at = 0; at + 8 <= size;) {
        const int handle = static_cast<int>(numberAt(log + at));
        const std::size_t count = numberAt(log + at + 4);
        at += 8;
        // Comparing with the bytes left, rather than adding count to at, cannot overflow.
        if (size - at < count) {
            std::free(log);
            return 2;
        }
        ssize_t written;
        do {
            // Only an interrupted call is repeated. A short write is not continued, which keeps
            // one request per record.
            written = write(handle, log + at, count);
        } while (written < 0 && errno == EINTR);
        at += count;
    }
    std::free(log);
    return 0;
}

}  // namespace replay
