# Cross build for arm64 (64-bit Arm, little-endian, no x87 unit) with Debian's cross compiler
# (package g++-12-aarch64-linux-gnu), run under qemu user-mode emulation (qemu-aarch64).
#
#   cmake -S . -B build/cross-arm64 -G Ninja \
#     --toolchain cmake/toolchains/aarch64-linux-gnu.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/aarch64-linux-gnu>]
set(ZENTOB_CROSS_PROCESSOR aarch64)
set(ZENTOB_CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
