/*
 * Starts a program once per run with its standard output on a pipe and times the arrival of the
 * first bytes in the parent. The runs follow one another, each child being reaped before the next
 * starts. One failed run empties the whole result.
 */
#include "first_byte.hpp"

#include <array>
#include <cerrno>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "elapsed_time.hpp"

namespace replay {

namespace {

// One run; a negative time when it failed.
double oneRun(char* const* argv) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const timespec start = monotonicNow();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        execv(argv[0], argv);
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file.
    close(ends[1]);
    std::array<char, 65536> bytes{};
    double firstByte = -1;
    for (;;) {
        const ssize_t got = read(ends[0], bytes.data(), bytes.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Reading goes on afterwards, so the child can finish its output without blocking on a
        // full pipe.
        if (firstByte < 0) firstByte = microsecondsSince(start);
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return firstByte;
}

}  // namespace

std::vector<double> timesToFirstByte(int runs, char* const* argv) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double time = oneRun(argv);
        if (time < 0) return {};
        times.push_back(time);
    }
    return times;
}

}  // namespace replay
