/*
 * Reads one record and converts its leading columns, as a field of fixed width, to a signed 32-bit
 * integer. The record is seen as padded with blanks up to the width, and conversion yields a value
 * or an error number. The destination is assigned last, after both the read and the conversion
 * have been checked.
 */
#include "console/integer_field.hpp"

#include <cassert>

#include "console/input_record.hpp"
#include "support/characters.hpp"
#include "support/failure_reports.hpp"

namespace zentob::console {

namespace {

// The field's columns as the conversion sees them.
class FieldColumns {
public:
    FieldColumns(std::string_view record, std::size_t width) : width_(width) {
        const std::size_t inRecord = record.size() < width ? record.size() : width;
        visible_ = record.substr(0, inRecord);
        // The comma is sought only within the width, and all columns from it on read as blank: 7,3
        // in three columns gives 7.
        const std::size_t comma = visible_.find(',');
        if (comma != std::string_view::npos) visible_ = visible_.substr(0, comma);
    }

    std::size_t width() const { return width_; }
    char at(std::size_t index) const { return index < visible_.size() ? visible_[index] : ' '; }

private:
    std::string_view visible_;
    std::size_t width_;
};

}  // namespace

IntegerFieldValue convertIntegerField(std::string_view record, std::size_t width) {
    const FieldColumns field(record, width);
    std::size_t column = 0;
    while (column < field.width() && support::isBlank(field.at(column))) ++column;
    // A field of blanks alone, as from an empty record, counts as zero.
    if (column == field.width()) return {0, 0};

    bool negative = false;
    if (field.at(column) == '+' || field.at(column) == '-') {
        if (column + 1 == field.width()) return {0, support::errorSignInLastColumn};
        negative = field.at(column) == '-';
        ++column;
    }
    // A blank directly after the sign is refused here, unlike blanks after the first digit.
    if (!support::isDigit(field.at(column))) return {0, support::errorCharacterNotAllowed};
    // At most two columns are ever read, so the value cannot overflow.
    assert(field.width() <= 9);
    std::int32_t value = field.at(column) - '0';
    for (++column; column < field.width(); ++column) {
        const char c = field.at(column);
        // Skipped blanks do not stand for zeros: 1, blank, 2 in three columns gives 12.
        if (support::isBlank(c)) continue;
        if (!support::isDigit(c)) return {0, support::errorCharacterNotAllowed};
        value = value * 10 + (c - '0');
    }
    return {negative ? -value : value, 0};
}

void readIntegerField(std::uint16_t statementLine, std::size_t width, std::int32_t& destination) {
    const InputRecord record = readInputRecord();
    if (record.errorNumber != 0) support::reportStatementFailure(record.errorNumber, statementLine);
    const IntegerFieldValue field = convertIntegerField(std::string_view(record.bytes, record.length), width);
    if (field.errorNumber != 0) support::reportStatementFailure(field.errorNumber, statementLine);
    destination = field.value;
}

}  // namespace zentob::console
