#pragma once
// Inputs and message files that the tests hand to zentob or to its parts.

#include <string>
#include <vector>

namespace zentob::testing {

// Writes every byte of `contents` to the descriptor, or throws.
void writeWhole(int descriptor, const std::string& contents);

// A temporary file that lives until the test process ends; returns its path.
std::string temporaryFile(const std::string& contents);

// One 80-byte message-file record: the content, blanks up to byte 78, then CR LF.
std::string messageRecord(const std::string& content);

// Convenience for the common case: lines joined with CR LF, each line ended by CR LF.
std::string crlfLines(const std::vector<std::string>& lines);

}  // namespace zentob::testing
