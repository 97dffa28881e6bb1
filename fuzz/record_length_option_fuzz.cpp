// The record-length option scan over any command tail, against a model that
// follows the scan's steps one by one as a small state machine.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "support/record_length_option.hpp"

namespace {

// The defaults are the outcome of a tail without a usable option: 1024 and no error.
struct ModelResult {
    std::uint64_t recordLength = 1024;
    int errorNumber = 0;
};

// Every round either returns or moves on, and only the end of the tail or a number ends the scan.
// For "x /r 80" it passes over the x, skips the blank, takes "/r", skips the next blank and
// returns 80.
ModelResult scanModel(std::string_view tail) {
    enum class Step { skipBlanks, lookForOption, passOver, blanksAfterLetter, value };
    std::size_t at = 0;
    Step step = Step::skipBlanks;
    for (;;) {
        switch (step) {
        case Step::skipBlanks:
            while (at < tail.size() && tail[at] == ' ') ++at;
            if (at == tail.size()) return {};
            step = Step::lookForOption;
            break;
        case Step::lookForOption:
            if (at < tail.size() && tail[at] == '/' && at + 1 < tail.size() &&
                (tail[at + 1] == 'R' || tail[at + 1] == 'r')) {
                at += 2;
                step = Step::blanksAfterLetter;
            } else {
                step = Step::passOver;
            }
            break;
        case Step::passOver:
            // The position may already be at the end here, after an option letter with nothing
            // behind it; skipBlanks then returns the defaults.
            if (at < tail.size()) ++at;
            step = Step::skipBlanks;
            break;
        case Step::blanksAfterLetter:
            while (at < tail.size() && tail[at] == ' ') ++at;
            // Without a digit the scan resumes at this very character, not the one after it, so
            // "/R/R5" still finds the second option and gives 5.
            step = at < tail.size() && tail[at] >= '0' && tail[at] <= '9' ? Step::value : Step::lookForOption;
            break;
        case Step::value: {
            std::uint64_t value = 0;
            for (; at < tail.size() && tail[at] >= '0' && tail[at] <= '9'; ++at) {
                // Tested before each further digit, so 2147483648 still passes and is reported as
                // too large, while 2147483650 stops at its last digit, with 214748365 read, as a
                // bad length.
                if (value > 214748364) return {1024, zentob::support::errorBadRecordLength};
                value = value * 10 + static_cast<std::uint64_t>(tail[at] - '0');
            }
            if (value == 0) return {1024, zentob::support::errorBadRecordLength};
            if (value > 65527) return {1024, zentob::support::errorRecordLengthTooLarge};
            return {value, 0};
        }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view tail(reinterpret_cast<const char*>(data), size);
    const zentob::support::RecordLengthOption got = zentob::support::scanRecordLengthOption(tail);
    ZENTOB_FUZZ_CHECK(got.errorNumber == 0 || got.errorNumber == zentob::support::errorBadRecordLength ||
                      got.errorNumber == zentob::support::errorRecordLengthTooLarge);
    if (got.errorNumber == 0) ZENTOB_FUZZ_CHECK(got.recordLength >= 1 && got.recordLength <= 65527);
    const ModelResult expected = scanModel(tail);
    ZENTOB_FUZZ_CHECK(got.errorNumber == expected.errorNumber);
    // After an error only the error numbers are compared, so the model's 1024 there is a
    // placeholder.
    if (got.errorNumber == 0) ZENTOB_FUZZ_CHECK(got.recordLength == expected.recordLength);
    return 0;
}
