#pragma once
// Where failure reports look up their texts.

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

}  // namespace zentob::support
