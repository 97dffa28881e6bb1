#pragma once
// Console output records. A record's line advance is written before its text:
// column 1 is not shown but selects what precedes the rest (a blank selects
// CR LF), and nothing follows the text, so the cursor stays at its end.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zentob::console {

enum class RecordEnd { normal, suppressed };

// The record being assembled in the shared record buffer; columns count from 1.
class OutputRecord {
public:
    // Opens the record: every column blank, next column 1, length 0. The first
    // write statement of the run connects the console output unit. Columns are
    // blanked only as the record reaches them: a field fills its own, and
    // moveTo blanks those it passes over, so nothing beyond the record's length
    // is ever touched.
    void open();

    std::size_t nextColumn() const { return nextColumn_; }
    // Columns passed over read as blanks, as every column of an opened record does.
    void moveTo(std::size_t column);

    // Places a field at the next column. False when it would end beyond the
    // record length limit; nothing is placed then.
    bool place(std::string_view field);

    // Whether a field of the given width at the next column ends within the
    // record length limit.
    bool fits(std::size_t width) const { return nextColumn_ + width - 1 <= limit_; }

    // The columns of a field of the given width at the next column, for the
    // caller to fill, with the next column moved past them; null when the
    // field would end beyond the record length limit.
    char* claim(std::size_t width);

    // Ends the record and hands it to standard output: for a normal end the line
    // advance and then columns 2 to the end, as two write requests; for a
    // suppressed end the whole record as one request. A failed request ends the
    // program with the statement's report.
    void emit(RecordEnd mode, std::uint16_t statementLine);

private:
    char* columns_ = nullptr;  // columns_[0] is column 1
    std::size_t limit_ = 0;
    std::size_t nextColumn_ = 1;
    std::size_t length_ = 0;
};

// One write statement whose only item is the whole record's text.
void writeTextRecord(std::uint16_t statementLine, std::string_view text);

// The same, written whole with no line advance, so the text stays on screen
// while the next read statement waits.
void writePrompt(std::uint16_t statementLine, std::string_view text);

}  // namespace zentob::console
