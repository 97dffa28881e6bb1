# Cross build for s390x (IBM Z, big-endian) with Debian's cross compiler
# (package g++-12-s390x-linux-gnu), run under qemu user-mode emulation (qemu-s390x).
#
#   cmake -S . -B build/cross-s390x -G Ninja \
#     --toolchain cmake/toolchains/s390x-linux-gnu.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/s390x-linux-gnu>]
set(ZENTOB_CROSS_PROCESSOR s390x)
set(ZENTOB_CROSS_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
