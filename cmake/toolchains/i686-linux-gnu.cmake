# Cross build for i386 (32-bit x86: no 128-bit integer, an x87 unit) with
# Debian's cross compiler (package g++-i686-linux-gnu), run under qemu user-mode
# emulation (qemu-i386).
set(ZENTOB_CROSS_PROCESSOR i386)
set(ZENTOB_CROSS_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
