#pragma once
// Wall time of a measured run, on the clock that no adjustment moves.

#include <time.h>

namespace replay {

inline timespec monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

inline double microsecondsSince(const timespec& start) {
    const timespec now = monotonicNow();
    return static_cast<double>(now.tv_sec - start.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e3;
}

}  // namespace replay
