/*
 * Saves write requests as binary records and reads them back. putNumber and numberAt are inverses
 * and fix the byte order independently of the host. Saving builds the file's content in memory and
 * hands it over in one fwrite; loading reads the whole file before splitting it.
 */
#include "write_log.hpp"

#include <array>
#include <cstdio>
#include <memory>

namespace replay {

namespace {

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void putNumber(std::string& out, std::uint32_t value) {
    // Lowest byte first: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t numberAt(const std::string& in, std::size_t at) {
    std::uint32_t value = 0;
    // Without the cast, a byte of 0x80 or more would sign-extend where char is signed and
    // overwrite the higher bytes.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

bool saveWriteLog(const std::string& path, const std::vector<WriteRequest>& requests) {
    std::string out;
    for (const WriteRequest& request : requests) {
        putNumber(out, request.handle);
        putNumber(out, static_cast<std::uint32_t>(request.bytes.size()));
        out += request.bytes;
    }
    const File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    return std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
}

// Replaces the previous contents of requests. When a record is cut short it returns false, and the
// records before it remain in the vector.
bool loadWriteLog(const std::string& path, std::vector<WriteRequest>& requests) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    std::string in;
    std::array<char, 65536> chunk{};
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0;) in.append(chunk.data(), got);
    requests.clear();
    for (std::size_t at = 0; at < in.size();) {
        if (in.size() - at < 8) return false;
        const std::uint32_t handle = numberAt(in, at);
        const std::uint32_t count = numberAt(in, at + 4);
        at += 8;
        if (in.size() - at < count) return false;
        requests.push_back({handle, in.substr(at, count)});
        at += count;
    }
    return true;
}

}  // namespace replay
