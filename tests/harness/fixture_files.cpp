/*
 * Prepares the files and texts that tests hand to a child process; temporaryFile sends its bytes
 * through writeWhole, while the two text builders only return strings.
 */
#include "harness/fixture_files.hpp"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace zentob::testing {

void writeWhole(int descriptor, const std::string& contents) {
    std::size_t written = 0;
    // A write may take fewer bytes than asked, so each round resumes at the first unwritten one;
    // empty contents make no call.
    while (written < contents.size()) {
        const ssize_t n = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (n <= 0) throw std::runtime_error("writing a fixture failed");
        written += static_cast<std::size_t>(n);
    }
}

std::string temporaryFile(const std::string& contents) {
    char path[] = "/tmp/zentob-fixture-XXXXXX";
    const int descriptor = ::mkstemp(path);
    if (descriptor < 0) throw std::runtime_error("mkstemp failed");
    writeWhole(descriptor, contents);
    ::close(descriptor);
    return path;
}

std::string messageRecord(const std::string& content) {
    std::string record = content;
    // Padding and cutting together fix the length: 70 bytes gain 8 blanks, 90 lose their last 12.
    if (record.size() < 78) record.append(78 - record.size(), ' ');
    record.resize(78);
    return record + "\r\n";
}

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\r\n";
    return joined;
}

}  // namespace zentob::testing
