/*
 * Assembles one record at a time in the shared record buffer and sends it to standard output.
 * Fields claim columns from left to right, filled by place or by the caller, and emit writes what
 * was claimed. open comes first, as it fetches the buffer and the limit; opening another record
 * reuses the same bytes.
 */
#include "console/output_record.hpp"

#include <cstring>

#include "console/record_buffer.hpp"
#include "platform/console_handles.hpp"
#include "support/failure_reports.hpp"
#include "support/line_end.hpp"

namespace zentob::console {

namespace {

// The console output unit is connected by the first write statement.
bool outputConnected = false;

void connectOutput() {
    if (outputConnected) return;
    outputConnected = true;
    support::armPendingLineEnd();
}

bool writeOutput(const char* bytes, std::size_t count) {
    return platform::writeRequest(platform::OutputHandle::standardOutput, bytes, count);
}

void writeWholeText(std::uint16_t statementLine, std::string_view text, RecordEnd mode) {
    OutputRecord record;
    record.open();
    if (!record.place(text)) support::reportStatementFailure(support::errorRecordTooLong, statementLine);
    record.emit(mode, statementLine);
}

}  // namespace

void OutputRecord::open() {
    connectOutput();
    const RecordBuffer buffer = recordBuffer();
    columns_ = buffer.bytes;
    limit_ = recordLengthLimit();
    nextColumn_ = 1;
    length_ = 0;
}

void OutputRecord::moveTo(std::size_t column) {
    // The buffer still holds earlier records' bytes, so skipped columns must be blanked here.
    // Blanking stops at the limit, though the next column may lie past it; a later claim of one or
    // more columns then returns null.
    for (std::size_t c = nextColumn_; c < column && c <= limit_; ++c) columns_[c - 1] = ' ';
    nextColumn_ = column;
}

char* OutputRecord::claim(std::size_t width) {
    if (!fits(width)) return nullptr;
    char* const columns = columns_ + nextColumn_ - 1;
    nextColumn_ += width;
    // Only a claim extends the length, so blanks skipped after the last field are not written.
    // After moveTo(2), claim(11) leaves the next column at 13 and the length at 12.
    if (nextColumn_ - 1 > length_) length_ = nextColumn_ - 1;
    return columns;
}

bool OutputRecord::place(std::string_view field) {
    char* const columns = claim(field.size());
    if (columns == nullptr) return false;
    std::memcpy(columns, field.data(), field.size());
    return true;
}

void OutputRecord::emit(RecordEnd mode, std::uint16_t statementLine) {
    if (mode == RecordEnd::suppressed) {
        if (!writeOutput(columns_, length_)) {
            support::reportStatementFailure(support::errorTextNotWritten, statementLine);
        }
        return;
    }
    // Every record of this program has a blank in column 1, which selects CR LF;
    // an empty record is a line advance alone.
    if (!writeOutput("\r\n", 2)) support::reportStatementFailure(support::errorLineAdvanceNotWritten, statementLine);
    // Without this return, length_ - 1 would wrap around to a huge count.
    if (length_ == 0) return;
    if (!writeOutput(columns_ + 1, length_ - 1)) {
        support::reportStatementFailure(support::errorTextNotWritten, statementLine);
    }
}

void writeTextRecord(std::uint16_t statementLine, std::string_view text) {
    writeWholeText(statementLine, text, RecordEnd::normal);
}

void writePrompt(std::uint16_t statementLine, std::string_view text) {
    writeWholeText(statementLine, text, RecordEnd::suppressed);
}

}  // namespace zentob::console
