#include "console/table_row.hpp"

#include <array>
#include <cstddef>
#include <cstring>

#include "console/number_fields.hpp"
#include "console/output_record.hpp"
#include "support/failure_reports.hpp"

namespace zentob::console {

namespace {

constexpr std::size_t firstFieldColumn = 2;  // column 1 stays blank: the line advance

class FreeFormStatement {
public:
    // Takes over a record just opened.
    FreeFormStatement(OutputRecord& record, std::uint16_t statementLine) : record_(record), statementLine_(statementLine) {
        record_.moveTo(firstFieldColumn);
    }

    // A field that would end beyond the limit ends the record and opens the next.
    template <std::size_t Width>
    void item(const std::array<char, Width>& field) {
        // The separating blank counts toward the length only once a field follows it.
        if (holdsField_) record_.moveTo(record_.nextColumn() + 1);
        char* columns = record_.claim(Width);
        if (columns == nullptr) {
            record_.emit(RecordEnd::normal, statementLine_);
            record_.open();
            record_.moveTo(firstFieldColumn);
            columns = record_.claim(Width);
            if (columns == nullptr) support::reportStatementFailure(support::errorRecordTooLong, statementLine_);
        }
        std::memcpy(columns, field.data(), Width);
        holdsField_ = true;
    }

    void end() { record_.emit(RecordEnd::normal, statementLine_); }

private:
    OutputRecord& record_;
    std::uint16_t statementLine_;
    bool holdsField_ = false;
};

// Column 1, then the four fields one blank apart.
constexpr std::size_t numeratorOffset = firstFieldColumn - 1;
constexpr std::size_t denominatorOffset = numeratorOffset + integerFieldWidth + 1;
constexpr std::size_t ratioOffset = denominatorOffset + integerFieldWidth + 1;
constexpr std::size_t errorOffset = ratioOffset + realFieldWidth + 1;
constexpr std::size_t rowWidth = errorOffset + realFieldWidth;  // 76

// Equivalence with the general statement: a record that holds all 76
// columns is never split, so the free-form assembly puts column 1's blank,
// each field at the next column and one blank before each field after the
// first, that is the fields at numeratorOffset to errorOffset with blanks
// between them, and ends the record once, as here. The integer fields go onto
// the blanks just written, which leaves them the characters formatInteger32
// gives; the real fields are those of formatReal64.
void writeTableRowFast(OutputRecord& record, std::uint16_t statementLine, std::int32_t numerator,
                       std::int32_t denominator, double ratio, double signedError) {
    char* const row = record.claim(rowWidth);
    // Column 1, the integer fields and the blanks around them at once.
    std::memset(row, ' ', ratioOffset);
    writeInteger32OnBlanks(numerator, row + numeratorOffset);
    writeInteger32OnBlanks(denominator, row + denominatorOffset);
    writeReal64(ratio, row + ratioOffset);
    row[errorOffset - 1] = ' ';
    writeReal64(signedError, row + errorOffset);
    record.emit(RecordEnd::normal, statementLine);
}

}  // namespace

void writeTableRowGeneral(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator,
                          double ratio, double signedError) {
    OutputRecord record;
    record.open();
    FreeFormStatement statement(record, statementLine);
    statement.item(formatInteger32(numerator));
    statement.item(formatInteger32(denominator));
    statement.item(formatReal64(ratio));
    statement.item(formatReal64(signedError));
    statement.end();
}

// Every row of every table comes through here: the fields and the record are
// inlined into it (flatten), which saves each field's call, with its register
// saves and its arguments.
[[gnu::flatten]] void writeTableRow(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator,
                                    double ratio, double signedError) {
    OutputRecord record;
    record.open();
    if (!record.fits(rowWidth)) {
        // Opens the record afresh: nothing has been placed in this one.
        writeTableRowGeneral(statementLine, numerator, denominator, ratio, signedError);
        return;
    }
    writeTableRowFast(record, statementLine, numerator, denominator, ratio, signedError);
}

}  // namespace zentob::console
