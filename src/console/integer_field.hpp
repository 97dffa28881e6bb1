#pragma once
// Integer fields read from fixed columns of an input record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/error_numbers.hpp"

namespace zentob::console {

struct IntegerFieldValue {
    std::int32_t value = 0;
    support::ErrorNumber errorNumber = 0;  // 0, errorCharacterNotAllowed or errorSignInLastColumn
};

// Columns 1 to width of the record. Columns past the record's end read as blanks,
// and so does every column from a comma on; blanks and tabs inside the field are skipped.
IntegerFieldValue convertIntegerField(std::string_view record, std::size_t width);

// One whole read statement on the console: a new record, its field, and the rest
// of the record dropped. A failure ends the program with the statement's report,
// leaving the destination as it was.
void readIntegerField(std::uint16_t statementLine, std::size_t width, std::int32_t& destination);

}  // namespace zentob::console
