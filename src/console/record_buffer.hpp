#pragma once
// The record length of the console units and the one record buffer shared by
// console output and input, prepared once the record length is settled.

#include <cstddef>

namespace zentob::console {

// The reader's first request for an input record, whatever the record length.
inline constexpr std::size_t firstInputBlock = 82;

// Before the first console statement. It holds a record of recordLength bytes
// and never less than the first input block, plus the two bytes by which a
// too-long input line may overshoot before it is refused. When it cannot be
// had, the failure is reported and ends the process.
void prepareRecordBuffer(std::size_t recordLength);

// At the normal end, after which no console statement runs.
void releaseRecordBuffer();

std::size_t recordLengthLimit();

struct RecordBuffer {
    char* bytes = nullptr;
    std::size_t capacity = 0;
};
RecordBuffer recordBuffer();

}  // namespace zentob::console
