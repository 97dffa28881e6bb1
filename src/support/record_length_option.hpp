#pragma once
// The one command-line option: "/R" followed by a decimal number sets the
// record length of the console units.

#include <cstdint>
#include <string_view>

#include "support/error_numbers.hpp"

namespace zentob::support {

inline constexpr std::uint32_t defaultRecordLength = 1024;
inline constexpr std::uint32_t largestRecordLength = 65527;

struct RecordLengthOption {
    std::uint32_t recordLength = defaultRecordLength;
    ErrorNumber errorNumber = 0;  // 0, errorBadRecordLength or errorRecordLengthTooLarge
};

RecordLengthOption scanRecordLengthOption(std::string_view commandTail);

}  // namespace zentob::support
