# Cross build for armel (32-bit Arm, software floating point, no 128-bit integer) with Debian's cross compiler
# (package g++-12-arm-linux-gnueabi), run under qemu user-mode emulation (qemu-arm).
#
#   cmake -S . -B build/cross-armel -G Ninja \
#     --toolchain cmake/toolchains/arm-linux-gnueabi.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/arm-linux-gnueabi>]
set(ZENTOB_CROSS_PROCESSOR arm)
set(ZENTOB_CROSS_TRIPLE arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
