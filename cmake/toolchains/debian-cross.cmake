# Settings shared by the Debian cross toolchains: the including file sets
# ZENTOB_CROSS_PROCESSOR (as qemu names it) and ZENTOB_CROSS_TRIPLE (as Debian's
# cross packages name it). Executables are linked statically, so qemu runs them
# without a target library tree. ZENTOB_CROSS_PREFIX names an extra root (the
# target's Debian packages unpacked there) where GoogleTest, MPFR and GMP are
# looked up for the tests; it should hold their archives only (no .so).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ZENTOB_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${ZENTOB_CROSS_TRIPLE}-gcc-12)
set(CMAKE_CXX_COMPILER ${ZENTOB_CROSS_TRIPLE}-g++-12)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(ZENTOB_CROSS_PREFIX "" CACHE PATH "Extra root with the target's GoogleTest, MPFR and GMP")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTOB_CROSS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTOB_CROSS_TRIPLE})
if(ZENTOB_CROSS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZENTOB_CROSS_PREFIX}")
  # Debian keeps gmp.h in the multiarch folder, which the compiler only
  # searches under its own root.
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    "${ZENTOB_CROSS_PREFIX}/usr/include/${ZENTOB_CROSS_TRIPLE}" "${ZENTOB_CROSS_PREFIX}/usr/include")
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${ZENTOB_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZENTOB_QEMU qemu-${ZENTOB_CROSS_PROCESSOR})
if(ZENTOB_QEMU)
  # Used by gtest_discover_tests and add_test to run target executables.
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZENTOB_QEMU}")
endif()
