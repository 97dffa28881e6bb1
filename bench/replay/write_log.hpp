#pragma once
// A session's write requests, in order, as a binary file: per request the
// handle and the byte count as 32-bit little-endian numbers, then the bytes.
// Zero-byte requests are requests too and are kept.

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

struct WriteRequest {
    std::uint32_t handle = 1;
    std::string bytes;
};

bool saveWriteLog(const std::string& path, const std::vector<WriteRequest>& requests);
bool loadWriteLog(const std::string& path, std::vector<WriteRequest>& requests);

}  // namespace replay
