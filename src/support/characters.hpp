#pragma once
// Character classes of the fields the program reads: the command line, the
// message file and the console's input records. Only ASCII counts: a byte
// above 127 is no digit, no blank and no letter, whatever the locale says.

namespace zentob::support {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What an integer input field skips: the blank and the tab.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The environment's variable names compare without regard to letter case.
constexpr char upperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace zentob::support
