# Settings shared by the MinGW-w64 toolchains: the including file sets
# ZENTOB_MINGW_TRIPLE, CMAKE_SYSTEM_PROCESSOR and ZENTOB_WINE_LOADER.
#
# The executables are linked statically, the C++ and GCC run-times included, so
# they need no DLL beyond those of Windows itself. Test programs run under
# Wine's loader for their word size, called directly: the wine script runs
# under a shell that drops variables whose name holds a backslash, and wine64
# would start a 32-bit program through start.exe, in another process.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ZENTOB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTOB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTOB_MINGW_TRIPLE}-windres)

# Address space layout randomisation (a relocatable image, /DYNAMICBASE, with
# high-entropy addresses where the image is 64-bit) and data execution
# prevention (NX_COMPAT), stated here rather than left to the linker's
# defaults; scripts/check-windows-hardening.sh checks the executables.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--dynamicbase -Wl,--nxcompat")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--high-entropy-va")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTOB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZENTOB_WINE ${ZENTOB_WINE_LOADER} PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(ZENTOB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZENTOB_WINE}")
endif()
