# Cross build for riscv64 (64-bit RISC-V) with Debian's cross compiler
# (package g++-12-riscv64-linux-gnu), run under qemu user-mode emulation (qemu-riscv64).
#
#   cmake -S . -B build/cross-riscv64 -G Ninja \
#     --toolchain cmake/toolchains/riscv64-linux-gnu.cmake \
#     [-DZENTOB_CROSS_PREFIX=<dir holding usr/include and usr/lib/riscv64-linux-gnu>]
set(ZENTOB_CROSS_PROCESSOR riscv64)
set(ZENTOB_CROSS_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
