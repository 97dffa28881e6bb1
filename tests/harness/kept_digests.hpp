#pragma once
// The digests kept of whole sessions, tests/data/session-digests.sha256, in the
// form sha256sum writes and checks: digest, two blanks, file name.

#include <map>
#include <string>

namespace zentob::testing {

inline const char* const keptDigestFile = ZENTOB_SOURCE_DIR "/tests/data/session-digests.sha256";

// By file name (NAME.in, NAME.out, NAME.err).
std::map<std::string, std::string> readKeptDigests(const std::string& path);

}  // namespace zentob::testing
