#include "console/table_row.hpp"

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

    // The field is written straight into the record's columns by write(columns).
    template <typename FieldWriter>
    void item(std::size_t width, FieldWriter write) {
        // The separating blank counts toward the length only once a field follows it.
        if (holdsField_) record_.moveTo(record_.nextColumn() + 1);
        char* columns = record_.claim(width);
        if (columns == nullptr) {
            record_.emit(RecordEnd::normal, statementLine_);
            record_.open();
            record_.moveTo(firstFieldColumn);
            columns = record_.claim(width);
            if (columns == nullptr) support::reportStatementFailure(support::errorRecordTooLong, statementLine_);
        }
        write(columns);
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

}  // namespace

// Every row of every table comes through here: the fields and the record are
// inlined into it (flatten), which saves each field's call, with its register
// saves and its arguments.
[[gnu::flatten]] void writeTableRow(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator,
                                    double ratio, double signedError) {
    OutputRecord record;
    record.open();
    // A record that holds the whole row gets every field from the free-form
    // assembly at these very columns, with blanks in column 1 and between the
    // fields: so the row is written there at once.
    if (record.fits(rowWidth)) {
        char* const row = record.claim(rowWidth);
        // Column 1, the integer fields and the blanks around them at once.
        std::memset(row, ' ', ratioOffset);
        writeInteger32OnBlanks(numerator, row + numeratorOffset);
        writeInteger32OnBlanks(denominator, row + denominatorOffset);
        writeReal64(ratio, row + ratioOffset);
        row[errorOffset - 1] = ' ';
        writeReal64(signedError, row + errorOffset);
        record.emit(RecordEnd::normal, statementLine);
        return;
    }
    FreeFormStatement statement(record, statementLine);
    statement.item(integerFieldWidth, [numerator](char* field) { writeInteger32(numerator, field); });
    statement.item(integerFieldWidth, [denominator](char* field) { writeInteger32(denominator, field); });
    statement.item(realFieldWidth, [ratio](char* field) { writeReal64(ratio, field); });
    statement.item(realFieldWidth, [signedError](char* field) { writeReal64(signedError, field); });
    statement.end();
}

}  // namespace zentob::console
