#pragma once
// The write requests in the output of `strace -e trace=write -xx -s N -o FILE`
// of a single process, whatever their result. A string strace cut short (a
// request longer than N bytes) makes the whole log unusable.

#include <string>
#include <vector>

#include "write_log.hpp"

namespace replay {

struct StraceParse {
    std::vector<WriteRequest> requests;
    std::string problem;  // empty when every write line was understood
};

StraceParse parseStraceLog(const std::string& path);

}  // namespace replay
