#include "console/table_row.hpp"

#include <cstddef>

#include "console/number_fields.hpp"
#include "console/output_record.hpp"
#include "support/failure_reports.hpp"

namespace zentob::console {

namespace {

constexpr std::int16_t errorRecordTooLong = 2504;
constexpr std::size_t firstFieldColumn = 2;  // column 1 stays blank: the line advance

class FreeFormStatement {
public:
    explicit FreeFormStatement(std::uint16_t statementLine) : statementLine_(statementLine) {
        record_.open();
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
            if (columns == nullptr) support::reportStatementFailure(errorRecordTooLong, statementLine_);
        }
        write(columns);
        holdsField_ = true;
    }

    void end() { record_.emit(RecordEnd::normal, statementLine_); }

private:
    OutputRecord record_;
    std::uint16_t statementLine_;
    bool holdsField_ = false;
};

}  // namespace

void writeTableRow(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator, double ratio,
                   double signedError) {
    FreeFormStatement statement(statementLine);
    statement.item(integerFieldWidth, [numerator](char* field) { writeInteger32(numerator, field); });
    statement.item(integerFieldWidth, [denominator](char* field) { writeInteger32(denominator, field); });
    statement.item(realFieldWidth, [ratio](char* field) { writeReal64(ratio, field); });
    statement.item(realFieldWidth, [signedError](char* field) { writeReal64(signedError, field); });
    statement.end();
}

}  // namespace zentob::console
