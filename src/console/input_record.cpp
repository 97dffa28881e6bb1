/*
 * Splits standard input into records ending at CR LF, through one shared input unit and the record
 * buffer. A block is read and searched first, and bytes after the line end are given back for the
 * next call. When a full block holds no line end, reading goes on byte by byte, so nothing past
 * the line is consumed. Failures return an error number and no bytes.
 */
#include "console/input_record.hpp"

#include "console/record_buffer.hpp"
#include "platform/console_handles.hpp"

namespace zentob::console {

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char endOfFileCharacter = 26;

// The console input unit.
platform::StandardInput standardInput;
bool inputBound = false;

// Collects the bytes of a long line that goes on past the first block.
class LongLine {
public:
    LongLine(RecordBuffer buffer, std::size_t length) : buffer_(buffer), length_(length) {}

    std::size_t length() const { return length_; }

    void append(char byte) {
        // Bytes past the capacity are dropped but still counted, so the limit check sees the true
        // length.
        if (length_ < buffer_.capacity) buffer_.bytes[length_] = byte;
        ++length_;
    }

private:
    RecordBuffer buffer_;
    std::size_t length_;
};

InputRecord failure(support::ErrorNumber errorNumber) { return {nullptr, 0, errorNumber}; }

// The line goes on byte by byte after a first block that held no CR LF.
InputRecord readRestOfLine(RecordBuffer buffer, bool carriageReturnPending) {
    const std::size_t limit = recordLengthLimit();
    // A CR that ends the block stays out of the length until the next byte shows whether it
    // belongs to the line end.
    LongLine line(buffer, carriageReturnPending ? firstInputBlock - 1 : firstInputBlock);
    for (;;) {
        if (!carriageReturnPending) {
            if (line.length() > limit) return failure(support::errorLineTooLong);
            char byte = 0;
            const platform::ReadResult got = standardInput.readByte(byte);
            if (got.failed || got.count == 0) return failure(support::errorInputEndsInsideLine);
            if (byte == endOfFileCharacter) return failure(support::errorEndOfInput);
            if (byte == carriageReturn) {
                carriageReturnPending = true;
            } else {
                line.append(byte);
            }
            continue;
        }
        char byte = 0;
        const platform::ReadResult got = standardInput.readByte(byte);
        if (got.failed) return failure(support::errorReadFailed);
        if (got.count == 0) return failure(support::errorInputEndsInsideLine);
        if (byte == lineFeed) return {buffer.bytes, line.length(), 0};
        line.append(carriageReturn);
        if (line.length() > limit) return failure(support::errorLineTooLong);
        // After CR CR the second one stays pending, so CR CR LF ends a record whose last character
        // is CR.
        if (byte != carriageReturn) {
            line.append(byte);
            carriageReturnPending = false;
        }
    }
}

}  // namespace

InputRecord readInputRecord() {
    if (!inputBound) {
        standardInput.bind();
        inputBound = true;
    }
    const RecordBuffer buffer = recordBuffer();
    const platform::ReadResult block = standardInput.readBlock(buffer.bytes, firstInputBlock);
    if (block.failed) return failure(support::errorReadFailed);
    if (block.count == 0) return failure(support::errorEndOfInput);
    if (buffer.bytes[0] == endOfFileCharacter) return failure(support::errorEndOfInput);

    for (std::size_t i = 0; i + 1 < block.count; ++i) {
        // For the seven bytes 1 2 CR LF 7 CR LF the match is at i = 2: the record has length 2 and
        // three bytes go back.
        if (buffer.bytes[i] == carriageReturn && buffer.bytes[i + 1] == lineFeed) {
            // What follows the line end belongs to the next record.
            if (!standardInput.giveBack(block.count - (i + 2))) return failure(support::errorReadFailed);
            return {buffer.bytes, i, 0};
        }
    }
    if (block.count < firstInputBlock) return failure(support::errorInputEndsInsideLine);
    return readRestOfLine(buffer, buffer.bytes[firstInputBlock - 1] == carriageReturn);
}

}  // namespace zentob::console
