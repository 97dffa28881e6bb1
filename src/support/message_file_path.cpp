#include "support/message_file_path.hpp"

#include <cstring>
#include <string_view>

#include "platform/process.hpp"
#include "support/characters.hpp"

namespace zentob::support {

namespace {

// Settled once by start-up; until then, and for a failure before it, the default.
const char* settledPath = defaultMessageFilePath;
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

bool messageFilePathIsDefault() { return settledPath == defaultMessageFilePath; }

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
