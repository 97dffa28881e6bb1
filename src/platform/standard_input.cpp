#include <cstring>

#include "platform/console_handles.hpp"
#include "platform/standard_input_system.hpp"

namespace zentob::platform {

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

}  // namespace

void StandardInput::bind() { kind_ = system::standardInputKind(); }

bool StandardInput::fillPending(std::size_t wanted) {
    if (pendingStart_ == pendingEnd_) {
        pendingStart_ = pendingEnd_ = 0;
    } else if (pendingEnd_ == readAheadCapacity) {
        std::memmove(pending_, pending_ + pendingStart_, pendingEnd_ - pendingStart_);
        pendingEnd_ -= pendingStart_;
        pendingStart_ = 0;
    }
    ReadResult got;
    if (kind_ == Kind::terminal) {
        // A typed line is served whole before the next one is asked for, so the
        // buffer is empty here and holds the longest line.
        got = system::readTypedLine(pending_, readAheadCapacity);
    } else {
        const std::size_t room = readAheadCapacity - pendingEnd_;
        got = system::readStandardInput(pending_ + pendingEnd_, wanted < room ? wanted : room);
    }
    lastFillFailed_ = got.failed;
    if (got.failed || got.count == 0) return false;
    pendingEnd_ += got.count;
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
    if (kind_ == Kind::regularFile) return system::readStandardInput(destination, capacity);
    if (kind_ == Kind::terminal) {
        // What is left of the typed line, or the next line, as the console delivers it.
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
    if (kind_ == Kind::regularFile) return system::readStandardInput(&destination, 1);
    if (pendingStart_ == pendingEnd_ && !fillPending(1)) return {0, lastFillFailed_};
    destination = pending_[pendingStart_++];
    return {1, false};
}

bool StandardInput::giveBack(std::size_t count) {
    if (count == 0) return true;
    if (kind_ == Kind::regularFile) return system::stepBackStandardInput(count);
    // The given-back bytes are the tail of what readBlock just took from pending_.
    pendingStart_ -= count;
    return true;
}

}  // namespace zentob::platform
