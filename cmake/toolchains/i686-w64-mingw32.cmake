# Windows build (32-bit x86 console program) with Debian's MinGW-w64 cross
# compiler (package g++-mingw-w64-i686-posix), run under Wine (wine32) for the
# tests.
#
#   cmake -S . -B build/windows-i686 -G Ninja --toolchain cmake/toolchains/i686-w64-mingw32.cmake
set(ZENTOB_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZENTOB_WINE_LOADER wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
