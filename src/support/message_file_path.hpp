#pragma once
// Where failure reports look up their texts.

#include <cstddef>

namespace zentob::support {

// The message file in the root directory; an environment variable whose name is
// this same text overrides it.
inline constexpr const char* defaultMessageFilePath = "/vexlon.err";
inline constexpr const char* messageFileVariableName = "\\vexlon.err";

// The variable named like the default path, compared without regard to the case
// of A to Z and ignoring trailing blanks of either name; its value from the first
// non-blank character after "=". Otherwise the default path.
const char* findMessageFilePath(const char* const* environment);

void settleMessageFilePath(const char* const* environment);
const char* messageFilePath();
// Whether the settled path is the default one, no variable having named a file.
bool messageFilePathIsDefault();

// An installed form's own copy of the message file, looked up only when no
// variable names a file and the default one cannot be opened. The executable
// sets it before start-up; empty (the default) means none. A relative path is
// taken from the folder of the executable.
void setFallbackMessageFile(const char* path);

// Longest fallback path composed; a longer one is not looked up.
inline constexpr std::size_t fallbackPathCapacity = 4096;

// The fallback path in `buffer`, a relative `fallback` joined to the folder of
// `executable` (the working directory when it names no folder); false when
// there is no fallback or it does not fit.
bool composeFallbackPath(const char* fallback, const char* executable, char (&buffer)[fallbackPathCapacity]);

// Whether the fallback stands in: only for the default file, and only when it
// could not be opened (a file that is there but unreadable is reported as such).
bool fallbackStandsIn(bool pathIsDefault, bool defaultOpened);

// composeFallbackPath for the fallback that was set and this executable's path.
bool fallbackMessageFilePath(char (&buffer)[fallbackPathCapacity]);

}  // namespace zentob::support
