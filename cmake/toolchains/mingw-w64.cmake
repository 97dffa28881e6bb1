# Settings shared by the MinGW-w64 toolchains: the including file sets
# ZENTOB_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
#
# The executables are linked statically, the C++ and GCC run-times included, so
# they need no DLL beyond those of Windows itself. Test programs run under
# Wine's loader, called directly: the wine script runs under a shell that drops
# variables whose name holds a backslash. wine64 hands a 32-bit program on to
# the 32-bit loader beside it.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ZENTOB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTOB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTOB_MINGW_TRIPLE}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTOB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZENTOB_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(ZENTOB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZENTOB_WINE}")
endif()
