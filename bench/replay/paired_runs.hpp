#pragma once
// The whole session against the replay of its write requests, run in
// alternating pairs: the machine's speed may change from run to run, but the
// two runs of a pair share it, so the ratio within a pair is what is stable.

#include <vector>

namespace replay {

struct PairTimes {
    double program;  // microseconds
    double replay;
};

// Each run starts as its own process with standard output and standard error
// on /dev/null: the program with standard input from inputPath, the replay
// (this executable, mode play) with writeLogPath. The order within a pair
// alternates. Empty when a run could not be started or failed.
std::vector<PairTimes> timePairs(int pairs, const char* program, const char* inputPath, const char* writeLogPath);

}  // namespace replay
