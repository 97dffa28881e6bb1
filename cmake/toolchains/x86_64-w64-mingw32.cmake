# Windows build (x86-64 console program) with Debian's MinGW-w64 cross compiler
# (package g++-mingw-w64-x86-64-posix), run under Wine for the tests.
#
#   cmake -S . -B build/windows -G Ninja --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake
set(ZENTOB_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZENTOB_WINE_LOADER wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
