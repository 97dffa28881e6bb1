/*
 * Turns strace's text output into a list of write requests, line by line. parseStraceLog locates
 * the call, reads the handle, has unquote decode the string and checks the decoded length against
 * the byte count. The first write line it cannot understand ends the parse, with path and line
 * number in the problem text. Requests gathered before that stay in the result, so a caller must
 * look at problem first.
 */
#include "strace_log.hpp"

#include <cstdlib>
#include <fstream>

namespace replay {

namespace {

// Accepts both letter cases; -1 marks a character that is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The C-style string strace prints, from the opening quote at `at`; on return
// `at` is just past the closing quote. False on an escape it does not know.
bool unquote(const std::string& line, std::size_t& at, std::string& bytes) {
    ++at;
    while (at < line.size() && line[at] != '"') {
        if (line[at] != '\\') {
            bytes.push_back(line[at++]);
            continue;
        }
        if (++at >= line.size()) return false;
        const char escape = line[at++];
        switch (escape) {
        case 'x': {
            // Both digits must be on the line before they are read. With them, \x0a becomes 0 * 16
            // + 10, a line feed.
            if (at + 1 >= line.size()) return false;
            const int high = hexValue(line[at]);
            const int low = hexValue(line[at + 1]);
            if (high < 0 || low < 0) return false;
            bytes.push_back(static_cast<char>(high * 16 + low));
            at += 2;
            break;
        }
        case 'n': bytes.push_back('\n'); break;
        case 'r': bytes.push_back('\r'); break;
        case 't': bytes.push_back('\t'); break;
        case 'v': bytes.push_back('\v'); break;
        case 'f': bytes.push_back('\f'); break;
        case '\\': bytes.push_back('\\'); break;
        case '"': bytes.push_back('"'); break;
        default: return false;
        }
    }
    // The line ended without a closing quote.
    if (at >= line.size()) return false;
    ++at;
    return true;
}

}  // namespace

StraceParse parseStraceLog(const std::string& path) {
    StraceParse parse;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        parse.problem = "cannot open " + path;
        return parse;
    }
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::size_t call = line.find("write(");
        // The name must start the line or follow a space, so a process id in front is accepted
        // while a longer name such as pwrite( is not.
        if (call == std::string::npos || (call != 0 && line[call - 1] != ' ')) continue;
        std::size_t at = call + 6;
        char* afterHandle = nullptr;
        const unsigned long handle = std::strtoul(line.c_str() + at, &afterHandle, 10);
        at = static_cast<std::size_t>(afterHandle - line.c_str());
        if (line.compare(at, 3, ", \"") != 0) {
            parse.problem = where + "no string argument";
            return parse;
        }
        // Skips the comma and the blank but not the quote, since unquote expects to start on it.
        at += 2;
        WriteRequest request{static_cast<std::uint32_t>(handle), {}};
        if (!unquote(line, at, request.bytes)) {
            parse.problem = where + "string not understood";
            return parse;
        }
        // strace puts the dots after the closing quote when its -s limit cut the string.
        if (line.compare(at, 3, "...") == 0) {
            parse.problem = where + "string cut short; raise strace -s";
            return parse;
        }
        if (line.compare(at, 2, ", ") != 0) {
            parse.problem = where + "no byte count";
            return parse;
        }
        // This is the count the program asked for, not the result after the equals sign, so a
        // short or failed write is kept as requested. For write(1, "\x68\x69", 2) it is 2,
        // matching the two decoded bytes.
        const unsigned long count = std::strtoul(line.c_str() + at + 2, nullptr, 10);
        if (count != request.bytes.size()) {
            parse.problem = where + "byte count differs from the string";
            return parse;
        }
        parse.requests.push_back(std::move(request));
    }
    return parse;
}

}  // namespace replay
