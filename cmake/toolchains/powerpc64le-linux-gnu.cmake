# Cross build for ppc64el (64-bit POWER, little-endian) with Debian's cross compiler
# (package g++-12-powerpc64le-linux-gnu), run under qemu user-mode emulation (qemu-ppc64le).
#
#   cmake -S . -B build/cross-ppc64el -G Ninja \
#     --toolchain cmake/toolchains/powerpc64le-linux-gnu.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/powerpc64le-linux-gnu>]
set(ZENTOB_CROSS_PROCESSOR ppc64le)
set(ZENTOB_CROSS_TRIPLE powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
