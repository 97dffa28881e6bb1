#pragma once
// The one command-line option: "/R" followed by a decimal number sets the
// record length of the console units.

#include <cstdint>
#include <string_view>

namespace zentob::support {

inline constexpr std::uint32_t defaultRecordLength = 1024;
inline constexpr std::uint32_t largestRecordLength = 65527;

struct RecordLengthOption {
    std::uint32_t recordLength = defaultRecordLength;
    std::int16_t errorNumber = 0;  // 0, or 3070 (zero or too many digits), 3088 (above the largest)
};

RecordLengthOption scanRecordLengthOption(std::string_view commandTail);

}  // namespace zentob::support
