#pragma once
// Reading one input record: a line of standard input without its CR LF. A line
// ends only at CR LF; a lone CR or LF is an ordinary character.

#include <cstddef>
#include <cstdint>

#include "support/error_numbers.hpp"

namespace zentob::console {

struct InputRecord {
    const char* bytes = nullptr;  // the record buffer; only the first length bytes belong to the record
    std::size_t length = 0;       // may exceed what the buffer keeps: only the leading columns are ever read
    support::ErrorNumber errorNumber = 0;  // 0, or the number to report
};

// The first read statement binds the console input unit to standard input.
InputRecord readInputRecord();

}  // namespace zentob::console
