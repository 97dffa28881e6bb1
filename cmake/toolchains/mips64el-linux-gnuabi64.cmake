# Cross build for mips64el (64-bit MIPS, little-endian) with Debian's cross compiler
# (package g++-12-mips64el-linux-gnuabi64), run under qemu user-mode emulation (qemu-mips64el).
#
#   cmake -S . -B build/cross-mips64el -G Ninja \
#     --toolchain cmake/toolchains/mips64el-linux-gnuabi64.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/mips64el-linux-gnuabi64>]
set(ZENTOB_CROSS_PROCESSOR mips64el)
set(ZENTOB_CROSS_TRIPLE mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
