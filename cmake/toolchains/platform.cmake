# The one toolchain file of every platform but the host's: the row of
# cmake/platforms.cmake named by ZENTOB_PLATFORM decides the compiler, the
# system and what runs the executables (CMAKE_CROSSCOMPILING_EMULATOR, which
# ctest and gtest_discover_tests put before each test program).
#
#   cmake -S . -B build/cross-arm64 -G Ninja --toolchain cmake/toolchains/platform.cmake \
#     -DZENTOB_PLATFORM=arm64 [-DZENTOB_CROSS_PREFIX=<root with the target's GoogleTest, MPFR, GMP>]
#
# The platform check (cmake/platform-check.cmake) configures every row this way.
include(${CMAKE_CURRENT_LIST_DIR}/../platform-manifest.cmake)
if(NOT ZENTOB_PLATFORM)
  message(FATAL_ERROR "platform.cmake: set ZENTOB_PLATFORM to a row of cmake/platforms.cmake")
endif()
# try_compile's projects read this file again and need the row too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTOB_PLATFORM ZENTOB_CROSS_PREFIX)
zentob_platform_get(zentob_system ${ZENTOB_PLATFORM} SYSTEM)
zentob_platform_get(zentob_triple ${ZENTOB_PLATFORM} TRIPLE)
zentob_platform_get(CMAKE_SYSTEM_PROCESSOR ${ZENTOB_PLATFORM} PROCESSOR)
cmake_host_system_information(RESULT zentob_host_processor QUERY OS_PLATFORM)
zentob_platform_runner(zentob_runner ${ZENTOB_PLATFORM} "${zentob_host_processor}")

if(zentob_system STREQUAL "WASI")
  include(${CMAKE_CURRENT_LIST_DIR}/wasm32-wasi.cmake)
  return()
endif()
set(CMAKE_SYSTEM_NAME ${zentob_system})
set(CMAKE_FIND_ROOT_PATH /usr/${zentob_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(zentob_system STREQUAL "Windows")
  # Linked statically, the C++ and GCC run-times included: no DLL beyond Windows' own.
  set(CMAKE_C_COMPILER ${zentob_triple}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${zentob_triple}-g++-posix)
  set(CMAKE_RC_COMPILER ${zentob_triple}-windres)
  # Address space layout randomisation (a relocatable image, /DYNAMICBASE, with
  # high-entropy addresses where the image is 64-bit) and data execution
  # prevention (NX_COMPAT), stated here rather than left to the linker's
  # defaults; scripts/check-windows-hardening.sh checks the executables.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--dynamicbase -Wl,--nxcompat")
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--high-entropy-va")
  endif()
else()
  # Linked statically, so that qemu runs the executables without a target library tree.
  set(CMAKE_C_COMPILER ${zentob_triple}-gcc-12)
  set(CMAKE_CXX_COMPILER ${zentob_triple}-g++-12)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    # GCC notes at every vector of a small struct that the ABI of passing it
    # changed in GCC 7.1; everything here is built by the one compiler.
    set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
  endif()
  zentob_platform_get(zentob_multiarch ${ZENTOB_PLATFORM} MULTIARCH)
  if(NOT zentob_multiarch)
    set(zentob_multiarch ${zentob_triple})
  endif()
  set(CMAKE_LIBRARY_ARCHITECTURE ${zentob_multiarch})
  # An extra root (the target's Debian packages unpacked there, archives only)
  # where the tests find GoogleTest, MPFR and GMP.
  set(ZENTOB_CROSS_PREFIX "" CACHE PATH "Extra root with the target's GoogleTest, MPFR and GMP")
  if(ZENTOB_CROSS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${ZENTOB_CROSS_PREFIX}")
    # Debian keeps gmp.h in the multiarch folder, which the compiler only
    # searches under its own root.
    set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
      "${ZENTOB_CROSS_PREFIX}/usr/include/${zentob_multiarch}" "${ZENTOB_CROSS_PREFIX}/usr/include")
  endif()
endif()

if(zentob_runner)
  if(IS_ABSOLUTE "${zentob_runner}")
    set(CMAKE_CROSSCOMPILING_EMULATOR "${zentob_runner}")
  else()
    find_program(zentob_runner_program ${zentob_runner} NO_CACHE REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${zentob_runner_program}")
  endif()
endif()
