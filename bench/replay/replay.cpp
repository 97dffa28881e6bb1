// zentob_replay capture STRACE_LOG WRITE_LOG   the write requests strace saw, as a write log
// zentob_replay play WRITE_LOG                 issue those requests again, and nothing else
// zentob_replay first-byte RUNS PROGRAM [ARG]  median microseconds from start to the first output byte
// zentob_replay pairs PAIRS PROGRAM INPUT WRITE_LOG
//                                              PROGRAM on INPUT against the replay of WRITE_LOG, in
//                                              alternating pairs: each pair's ratio and their median
//
// Playing is the floor for a whole session: the same requests with the same
// bytes, so the difference to the real run is the program's own work.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "first_byte.hpp"
#include "paired_runs.hpp"
#include "play.hpp"
#include "strace_log.hpp"
#include "write_log.hpp"

namespace {

int capture(const char* straceLog, const char* writeLog) {
    const replay::StraceParse parse = replay::parseStraceLog(straceLog);
    if (!parse.problem.empty()) {
        std::fprintf(stderr, "zentob_replay: %s\n", parse.problem.c_str());
        return 1;
    }
    if (!replay::saveWriteLog(writeLog, parse.requests)) {
        std::fprintf(stderr, "zentob_replay: cannot write %s\n", writeLog);
        return 1;
    }
    std::size_t bytes = 0;
    std::size_t empty = 0;
    for (const replay::WriteRequest& request : parse.requests) {
        bytes += request.bytes.size();
        if (request.bytes.empty()) ++empty;
    }
    std::printf("%zu write requests (%zu of zero bytes), %zu bytes\n", parse.requests.size(), empty, bytes);
    return 0;
}

int play(const char* writeLog) {
    const int descriptor = open(writeLog, O_RDONLY);
    if (descriptor < 0) return 2;
    const int result = replay::playWriteLog(descriptor);
    close(descriptor);
    return result;
}

int firstByte(const char* runsText, char* const* argv) {
    const int runs = std::atoi(runsText);
    if (runs <= 0) return 2;
    std::vector<double> times = replay::timesToFirstByte(runs, argv);
    if (times.empty()) {
        std::fprintf(stderr, "zentob_replay: %s could not be run or wrote nothing\n", argv[0]);
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f us median, %.1f us min, %.1f us max over %d runs\n", times[times.size() / 2], times.front(),
                times.back(), runs);
    return 0;
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int pairs(const char* pairsText, const char* program, const char* input, const char* writeLog) {
    const int count = std::atoi(pairsText);
    if (count <= 0) return 2;
    const std::vector<replay::PairTimes> times = replay::timePairs(count, program, input, writeLog);
    if (times.empty()) {
        std::fprintf(stderr, "zentob_replay: a run of %s or of the replay failed\n", program);
        return 1;
    }
    std::vector<double> ratios;
    std::vector<double> programTimes;
    std::vector<double> replayTimes;
    std::printf("pair ratios:");
    for (const replay::PairTimes& pair : times) {
        ratios.push_back(pair.program / pair.replay);
        programTimes.push_back(pair.program);
        replayTimes.push_back(pair.replay);
        std::printf(" %.3f", ratios.back());
    }
    std::printf("\nmedian of %d pairs: ratio %.3f (program %.2f ms, replay %.2f ms)\n", count, medianOf(ratios),
                medianOf(programTimes) / 1e3, medianOf(replayTimes) / 1e3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "capture" && argc == 4) return capture(argv[2], argv[3]);
    if (mode == "play" && argc == 3) return play(argv[2]);
    if (mode == "first-byte" && argc >= 4) return firstByte(argv[2], argv + 3);
    if (mode == "pairs" && argc == 6) return pairs(argv[2], argv[3], argv[4], argv[5]);
    std::fprintf(stderr,
                 "usage: zentob_replay capture STRACE_LOG WRITE_LOG\n"
                 "       zentob_replay play WRITE_LOG\n"
                 "       zentob_replay first-byte RUNS PROGRAM [ARG...]\n"
                 "       zentob_replay pairs PAIRS PROGRAM INPUT WRITE_LOG\n");
    return 2;
}
