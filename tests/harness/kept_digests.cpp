/*
 * Parses a checksum list into a map from file name to digest, passing over lines of another shape.
 */
#include "harness/kept_digests.hpp"

#include <fstream>

namespace zentob::testing {

std::map<std::string, std::string> readKeptDigests(const std::string& path) {
    std::ifstream file(path);
    std::map<std::string, std::string> digests;
    for (std::string line; std::getline(file, line);) {
        // The digest fills bytes 0 to 63, so the name starts at 66; a repeated name keeps its last
        // digest.
        if (line.size() > 66 && line.compare(64, 2, "  ") == 0) digests[line.substr(66)] = line.substr(0, 64);
    }
    return digests;
}

}  // namespace zentob::testing
