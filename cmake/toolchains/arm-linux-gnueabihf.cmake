# Cross build for armhf (32-bit Arm with a floating-point unit, no 128-bit integer) with Debian's cross compiler
# (package g++-12-arm-linux-gnueabihf), run under qemu user-mode emulation (qemu-arm).
#
#   cmake -S . -B build/cross-armhf -G Ninja \
#     --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/arm-linux-gnueabihf>]
set(ZENTOB_CROSS_PROCESSOR arm)
set(ZENTOB_CROSS_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
