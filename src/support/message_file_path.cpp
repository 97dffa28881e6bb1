#include "support/message_file_path.hpp"

#include <cstring>
#include <string_view>

#include "platform/process.hpp"
#include "support/characters.hpp"

namespace zentob::support {

namespace {

// Settled once by start-up; until then, and for a failure before it, the default.
// Whether a variable named it is kept beside it: a value may be the default's
// very text, even at the default's address where the linker merges strings.
const char* settledPath = defaultMessageFilePath;
bool settledByVariable = false;
const char* fallbackPath = "";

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

// The value of the variable that names the message file, or null where none does.
const char* variableValue(const char* const* environment) {
    if (environment == nullptr) return nullptr;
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
    return nullptr;
}

}  // namespace

const char* findMessageFilePath(const char* const* environment) {
    const char* value = variableValue(environment);
    return value != nullptr ? value : defaultMessageFilePath;
}

void settleMessageFilePath(const char* const* environment) {
    const char* value = variableValue(environment);
    settledByVariable = value != nullptr;
    settledPath = settledByVariable ? value : defaultMessageFilePath;
}

const char* messageFilePath() { return settledPath; }

bool messageFilePathIsDefault() { return !settledByVariable; }

void setFallbackMessageFile(const char* path) { fallbackPath = path; }

bool composeFallbackPath(const char* fallback, const char* executable, char (&buffer)[fallbackPathCapacity]) {
    const std::string_view name(fallback);
    if (name.empty()) return false;
    std::string_view folder;
    if (name.front() != '/' && executable != nullptr) {
        const std::string_view path(executable);
        const std::size_t slash = path.rfind('/');
        if (slash != std::string_view::npos) folder = path.substr(0, slash + 1);
    }
    if (folder.size() + name.size() >= fallbackPathCapacity) return false;
    folder.copy(buffer, folder.size());
    name.copy(buffer + folder.size(), name.size());
    buffer[folder.size() + name.size()] = '\0';
    return true;
}

bool fallbackStandsIn(bool pathIsDefault, bool defaultOpened) { return pathIsDefault && !defaultOpened; }

bool fallbackMessageFilePath(char (&buffer)[fallbackPathCapacity]) {
    return composeFallbackPath(fallbackPath, platform::executablePath(), buffer);
}

}  // namespace zentob::support
