#pragma once
// Planted system headers outside platform: only platform calls the system.
// The standard library and the compiler's intrinsics are allowed everywhere.

#include <cstdint>
#include <emmintrin.h>
#include <sys/stat.h>
#include <unistd.h>
