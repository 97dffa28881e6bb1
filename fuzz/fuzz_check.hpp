#pragma once
// A failed invariant must crash the target, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

// An input that breaks a stated precondition is as much a find as one that
// breaks an invariant: the fuzz build keeps assert() (ZENTOB_ASSERTIONS).
#ifdef NDEBUG
#error "the fuzz targets are built with assert() active: configure with ZENTOB_ASSERTIONS=ON"
#endif

#define ZENTOB_FUZZ_CHECK(condition)                                                         \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)
