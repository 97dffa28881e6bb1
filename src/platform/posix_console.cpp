#include "platform/console_handles.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zentob::platform {

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

ssize_t readRetrying(int descriptor, char* destination, std::size_t count) {
    ssize_t result;
    do {
        result = ::read(descriptor, destination, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

bool writeRequest(OutputHandle handle, const char* bytes, std::size_t count) {
    const int descriptor = handle == OutputHandle::standardOutput ? STDOUT_FILENO : STDERR_FILENO;
    ssize_t written;
    do {
        written = ::write(descriptor, bytes, count);
    } while (written < 0 && errno == EINTR);
    return written >= 0 && static_cast<std::size_t>(written) == count;
}

void StandardInput::bind() {
    struct stat status {};
    if (::isatty(STDIN_FILENO) == 1) {
        kind_ = Kind::terminal;
    } else if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
        kind_ = Kind::regularFile;
    } else {
        kind_ = Kind::stream;
    }
}

bool StandardInput::fillPending(std::size_t wanted) {
    if (pendingStart_ == pendingEnd_) {
        pendingStart_ = pendingEnd_ = 0;
    } else if (pendingEnd_ == pendingCapacity) {
        std::memmove(pending_, pending_ + pendingStart_, pendingEnd_ - pendingStart_);
        pendingEnd_ -= pendingStart_;
        pendingStart_ = 0;
    }
    if (kind_ == Kind::terminal) {
        // The terminal ends a typed line with LF alone; the reader wants CR LF.
        // A canonical read returns at most one line, so at most one LF grows.
        constexpr std::size_t lineRequest = 82;
        char typed[lineRequest];
        const std::size_t room = pendingCapacity - pendingEnd_;
        if (room < 2 * lineRequest) return false;
        const ssize_t got = readRetrying(STDIN_FILENO, typed, lineRequest);
        lastFillFailed_ = got < 0;
        if (got <= 0) return false;
        for (ssize_t i = 0; i < got; ++i) {
            if (typed[i] == lineFeed) pending_[pendingEnd_++] = carriageReturn;
            pending_[pendingEnd_++] = typed[i];
        }
        return true;
    }
    const std::size_t room = pendingCapacity - pendingEnd_;
    const ssize_t got = readRetrying(STDIN_FILENO, pending_ + pendingEnd_, wanted < room ? wanted : room);
    lastFillFailed_ = got < 0;
    if (got <= 0) return false;
    pendingEnd_ += static_cast<std::size_t>(got);
    return true;
}

bool StandardInput::pendingHoldsLineEnd(std::size_t limit) const {
    const std::size_t available = pendingEnd_ - pendingStart_;
    const std::size_t scan = available < limit ? available : limit;
    for (std::size_t i = 0; i + 1 < scan; ++i) {
        if (pending_[pendingStart_ + i] == carriageReturn && pending_[pendingStart_ + i + 1] == lineFeed) return true;
    }
    return false;
}

ReadResult StandardInput::readBlock(char* destination, std::size_t capacity) {
    if (kind_ == Kind::regularFile) {
        const ssize_t got = readRetrying(STDIN_FILENO, destination, capacity);
        if (got < 0) return {0, true};
        return {static_cast<std::size_t>(got), false};
    }
    if (kind_ == Kind::terminal) {
        // One typed line per request, as the console delivers it.
        if (pendingStart_ == pendingEnd_ && !fillPending(capacity)) return {0, lastFillFailed_};
    } else {
        while (pendingEnd_ - pendingStart_ < capacity && !pendingHoldsLineEnd(capacity)) {
            if (!fillPending(capacity - (pendingEnd_ - pendingStart_))) break;
        }
        if (pendingStart_ == pendingEnd_) return {0, lastFillFailed_};
    }
    const std::size_t available = pendingEnd_ - pendingStart_;
    const std::size_t count = available < capacity ? available : capacity;
    std::memcpy(destination, pending_ + pendingStart_, count);
    pendingStart_ += count;
    return {count, false};
}

ReadResult StandardInput::readByte(char& destination) {
    if (kind_ == Kind::regularFile) {
        const ssize_t got = readRetrying(STDIN_FILENO, &destination, 1);
        if (got < 0) return {0, true};
        return {static_cast<std::size_t>(got), false};
    }
    if (pendingStart_ == pendingEnd_ && !fillPending(1)) return {0, lastFillFailed_};
    destination = pending_[pendingStart_++];
    return {1, false};
}

bool StandardInput::giveBack(std::size_t count) {
    if (count == 0) return true;
    if (kind_ == Kind::regularFile) {
        return ::lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) != static_cast<off_t>(-1);
    }
    // The given-back bytes are the tail of what readBlock just took from pending_.
    pendingStart_ -= count;
    return true;
}

}  // namespace zentob::platform
