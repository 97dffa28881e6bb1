/*
 * Owns the heap buffer that console records share and keeps the record length limit apart from its
 * capacity, which is always larger.
 */
#include "console/record_buffer.hpp"

#include <cstdint>
#include <new>

#include "support/failure_reports.hpp"

namespace zentob::console {

namespace {

constexpr std::size_t inputOvershoot = 2;

std::size_t settledRecordLength = 0;
RecordBuffer settledRecordBuffer;

}  // namespace

void prepareRecordBuffer(std::size_t recordLength) {
    settledRecordLength = recordLength;
    // A record length of 80 gives 82 + 2 = 84 bytes, one of 132 gives 134.
    const std::size_t capacity = (recordLength > firstInputBlock ? recordLength : firstInputBlock) + inputOvershoot;
    char* bytes = new (std::nothrow) char[capacity];
    if (bytes == nullptr) support::reportFailure(support::errorRecordBufferNotAllocated);
    settledRecordBuffer = {bytes, capacity};
}

void releaseRecordBuffer() {
    delete[] settledRecordBuffer.bytes;
    // Resetting to null makes a repeated release harmless; the length limit stays.
    settledRecordBuffer = {};
}

std::size_t recordLengthLimit() { return settledRecordLength; }

RecordBuffer recordBuffer() { return settledRecordBuffer; }

}  // namespace zentob::console
