#pragma once
// The standard handles, read and written by byte counts.

#include <cstddef>

namespace zentob::platform {

enum class OutputHandle { standardOutput, standardError };

// One write request: a single write of the whole count. Succeeds only when the
// system reports every byte written.
bool writeRequest(OutputHandle handle, const char* bytes, std::size_t count);

struct ReadResult {
    std::size_t count = 0;  // 0 with failed clear: end of input
    bool failed = false;
};

// Standard input as the console reader sees it. A regular file is read as it
// is and repositioned when bytes are given back, so that whoever reads the file
// next finds the rest. A terminal delivers one typed line at a time, ended by
// CR LF, and serves it until it is used up. A pipe, FIFO or socket is read
// ahead into a buffer of our own, so that records never depend on how the
// writer chunked its bytes and given-back bytes are served again.
class StandardInput {
public:
    enum class Kind { unbound, terminal, regularFile, stream };

    // The longest line a terminal hands over, its line end included.
    static constexpr std::size_t longestTypedLine = 4096;
    // A typed line with its LF widened to CR LF fits; a stream reads ahead into
    // the same bytes.
    static constexpr std::size_t readAheadCapacity = longestTypedLine + 1;

    // Called once, by the first read statement.
    void bind();

    // Up to `capacity` bytes. A stream keeps reading until it has `capacity`
    // bytes, a CR LF among them, or the end of its input.
    ReadResult readBlock(char* destination, std::size_t capacity);
    ReadResult readByte(char& destination);

    // The last `count` bytes of the last block were not consumed. False only
    // when a regular file cannot be repositioned.
    bool giveBack(std::size_t count);

private:
    // One read from the system into pending_: the next typed line of a
    // terminal, or at most `wanted` bytes of a stream; false at the end or on a
    // failure.
    bool fillPending(std::size_t wanted);
    bool pendingHoldsLineEnd(std::size_t limit) const;

    Kind kind_ = Kind::unbound;
    bool lastFillFailed_ = false;
    std::size_t pendingStart_ = 0;
    std::size_t pendingEnd_ = 0;
    char pending_[readAheadCapacity] = {};
};

}  // namespace zentob::platform
