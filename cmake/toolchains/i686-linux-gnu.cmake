# Cross build for i386 (32-bit x86: an x87 unit, no 128-bit integer) with Debian's cross compiler
# (package g++-12-i686-linux-gnu), run under qemu user-mode emulation (qemu-i386).
#
#   cmake -S . -B build/cross-i386 -G Ninja \
#     --toolchain cmake/toolchains/i686-linux-gnu.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/i386-linux-gnu>]
set(ZENTOB_CROSS_PROCESSOR i386)
set(ZENTOB_CROSS_TRIPLE i686-linux-gnu)
set(ZENTOB_CROSS_MULTIARCH i386-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
