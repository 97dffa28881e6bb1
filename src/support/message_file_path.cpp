#include "support/message_file_path.hpp"

#include <cstring>
#include <string_view>

#include "support/characters.hpp"

namespace zentob::support {

namespace {

// Settled once by start-up; until then, and for a failure before it, the default.
const char* settledPath = defaultMessageFilePath;

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool namesMatch(std::string_view a, std::string_view b) {
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperCaseLetter(a[i]) != upperCaseLetter(b[i])) return false;
    }
    return true;
}

}  // namespace

const char* findMessageFilePath(const char* const* environment) {
    if (environment == nullptr) return defaultMessageFilePath;
    for (const char* const* entry = environment; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals == nullptr) continue;
        if (!namesMatch(std::string_view(*entry, static_cast<std::size_t>(equals - *entry)), messageFileVariableName)) {
            continue;
        }
        const char* value = equals + 1;
        while (*value == ' ') ++value;
        return value;
    }
    return defaultMessageFilePath;
}

void settleMessageFilePath(const char* const* environment) { settledPath = findMessageFilePath(environment); }

const char* messageFilePath() { return settledPath; }

}  // namespace zentob::support
