#include "console/table_row.hpp"

#include <string_view>

#include "console/number_fields.hpp"
#include "console/output_record.hpp"
#include "support/failure_reports.hpp"

namespace zentob::console {

namespace {

constexpr std::size_t firstFieldColumn = 2;  // column 1 stays blank: the line advance

class FreeFormStatement {
public:
    explicit FreeFormStatement(std::uint16_t statementLine) : statementLine_(statementLine) {
        record_.open();
        record_.moveTo(firstFieldColumn);
    }

    void item(std::string_view field) {
        // The separating blank counts toward the length only once a field follows it.
        if (holdsField_) record_.moveTo(record_.nextColumn() + 1);
        if (record_.place(field)) {
            holdsField_ = true;
            return;
        }
        record_.emit(RecordEnd::normal, statementLine_);
        record_.open();
        record_.moveTo(firstFieldColumn);
        if (!record_.place(field)) support::reportStatementFailure(support::errorRecordTooLong, statementLine_);
        holdsField_ = true;
    }

    void end() { record_.emit(RecordEnd::normal, statementLine_); }

private:
    OutputRecord record_;
    std::uint16_t statementLine_;
    bool holdsField_ = false;
};

template <std::size_t width>
std::string_view asText(const std::array<char, width>& field) {
    return std::string_view(field.data(), field.size());
}

}  // namespace

void writeTableRow(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator, double ratio,
                   double signedError) {
    FreeFormStatement statement(statementLine);
    statement.item(asText(formatInteger32(numerator)));
    statement.item(asText(formatInteger32(denominator)));
    statement.item(asText(formatReal64(ratio)));
    statement.item(asText(formatReal64(signedError)));
    statement.end();
}

}  // namespace zentob::console
