#pragma once
// Character classes of the fields the program reads: the command line, the
// message file and the console's input records.

namespace zentob::support {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace zentob::support
