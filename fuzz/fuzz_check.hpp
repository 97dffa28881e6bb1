#pragma once
// A failed invariant must crash the target, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

#define ZENTOB_FUZZ_CHECK(condition)                                                         \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)
