/*
 * Scans the command tail from left to right and lets the first /R or /r with a digit after it,
 * blanks allowed between, decide the record length or the error number.
 */
#include "support/record_length_option.hpp"

#include "support/characters.hpp"

namespace zentob::support {

namespace {

constexpr std::uint32_t largestBeforeAnotherDigit = 214748364;

}  // namespace

RecordLengthOption scanRecordLengthOption(std::string_view tail) {
    std::size_t position = 0;
    const auto skipBlanks = [&] {
        while (position < tail.size() && tail[position] == ' ') ++position;
    };
    skipBlanks();
    while (position < tail.size()) {
        const bool optionHere =
            tail[position] == '/' && position + 1 < tail.size() && (tail[position + 1] == 'R' || tail[position + 1] == 'r');
        if (!optionHere) {
            ++position;
            skipBlanks();
            continue;
        }
        position += 2;
        skipBlanks();
        // In "/R /R80" the first option has no digit, so the scan resumes on the second slash and
        // returns 80.
        if (position >= tail.size() || !isDigit(tail[position])) continue;  // not taken: look again here

        std::uint32_t value = 0;
        while (position < tail.size() && isDigit(tail[position])) {
            // From 214748364 another digit gives at most 2147483649, which fits 32 unsigned bits;
            // above it, a further digit counts as a bad length, not a too large one.
            if (value > largestBeforeAnotherDigit) return {defaultRecordLength, errorBadRecordLength};
            value = value * 10 + static_cast<std::uint32_t>(tail[position] - '0');
            ++position;
        }
        if (value == 0) return {defaultRecordLength, errorBadRecordLength};
        if (value > largestRecordLength) return {defaultRecordLength, errorRecordLengthTooLarge};
        // Whatever follows the digits is ignored, so "/R80x" gives 80.
        return {value, 0};
    }
    return {};
}

}  // namespace zentob::support
