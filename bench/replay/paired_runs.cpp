/*
 * Runs a program and the replay of its write log as child processes and times both from before the
 * fork until they are reaped. timePairs swaps the order on every second pair, then puts the two
 * times back into their named fields. Both sides go through timedRun, so they bear the same
 * start-up and redirection work. One failed run discards all pairs.
 */
#include "paired_runs.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "elapsed_time.hpp"

namespace replay {

namespace {

// From start to exit; negative when the run failed.
double timedRun(const char* path, char* const* argv, const char* inputPath) {
    const timespec start = monotonicNow();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int input = open(inputPath, O_RDONLY);
        const int sink = open("/dev/null", O_WRONLY);
        if (input < 0 || sink < 0) _exit(126);
        dup2(input, STDIN_FILENO);
        dup2(sink, STDOUT_FILENO);
        dup2(sink, STDERR_FILENO);
        execv(path, argv);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    const double elapsed = microsecondsSince(start);
    // The child itself exits with 126 or 127 when open or execv fails. A program that exits with 1
    // still counts as a run; one killed by a signal does not.
    return WIFEXITED(status) && WEXITSTATUS(status) < 126 ? elapsed : -1;
}

}  // namespace

std::vector<PairTimes> timePairs(int pairs, const char* program, const char* inputPath, const char* writeLogPath) {
    char* programArgv[] = {const_cast<char*>(program), nullptr};
    char* replayArgv[] = {const_cast<char*>("zentob_replay"), const_cast<char*>("play"),
                          const_cast<char*>(writeLogPath), nullptr};
    std::vector<PairTimes> times;
    for (int i = 0; i < pairs; ++i) {
        PairTimes pair{};
        const bool programFirst = i % 2 == 0;
        // /proc/self/exe is resolved in the forked child, which still runs this executable.
        const double first = programFirst ? timedRun(program, programArgv, inputPath)
                                          : timedRun("/proc/self/exe", replayArgv, "/dev/null");
        const double second = programFirst ? timedRun("/proc/self/exe", replayArgv, "/dev/null")
                                           : timedRun(program, programArgv, inputPath);
        if (first < 0 || second < 0) return {};
        pair.program = programFirst ? first : second;
        pair.replay = programFirst ? second : first;
        times.push_back(pair);
    }
    return times;
}

}  // namespace replay
