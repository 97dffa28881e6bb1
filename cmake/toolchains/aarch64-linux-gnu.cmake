# Cross build for aarch64 (little-endian, no x87 unit) with Debian's cross compiler
# (package g++-aarch64-linux-gnu), run under qemu user-mode emulation (qemu-aarch64).
#
#   cmake -S . -B build/cross-aarch64 -G Ninja \
#     --toolchain cmake/toolchains/aarch64-linux-gnu.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/aarch64-linux-gnu>]
#
# ZENTOB_CROSS_PREFIX names an extra root (Debian aarch64 packages unpacked there)
# where GoogleTest, MPFR and GMP are looked up for the tests; it should hold
# their archives only (no .so), since the link is static. Executables are
# linked statically, so qemu runs them without a target library tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(ZENTOB_CROSS_PREFIX "" CACHE PATH "Extra root with the target's GoogleTest, MPFR and GMP")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTOB_CROSS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
if(ZENTOB_CROSS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZENTOB_CROSS_PREFIX}")
  # Debian keeps gmp.h in the multiarch folder, which the compiler only
  # searches under its own root.
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    "${ZENTOB_CROSS_PREFIX}/usr/include/aarch64-linux-gnu" "${ZENTOB_CROSS_PREFIX}/usr/include")
endif()
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZENTOB_QEMU qemu-aarch64)
if(ZENTOB_QEMU)
  # Used by gtest_discover_tests and add_test to run target executables.
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZENTOB_QEMU}")
endif()
