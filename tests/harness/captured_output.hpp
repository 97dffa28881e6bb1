#pragma once
// The bytes that reach standard output while a test's action runs, written
// through the very descriptor the program's console code always uses. The
// pipe is read once the action is done, so the action writes less than a pipe
// holds (64 KiB on Linux).

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "harness/standard_descriptor.hpp"

namespace zentob::testing {

template <typename Action>
std::string standardOutputOf(Action action) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stdout);  // what the test itself has buffered goes where it belongs
    {
        const StandardDescriptorReplaced replaced(STDOUT_FILENO, ends[1]);
        ::close(ends[1]);  // standard output is now the pipe's only writer
        action();
    }
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    return bytes;
}

}  // namespace zentob::testing
