# The unit tests of a Windows build. GoogleTest comes from Debian's sources
# (package googletest, /usr/src/googletest), built with the same MinGW-w64
# compiler as the tests; Debian has no MPFR or GMP for MinGW, so the tests
# that need them (label mpfr) and those that need POSIX calls (label posix)
# are not built here. ctest runs the tests under Wine, the toolchain's
# emulator.
set(ZENTOB_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZENTOB_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its own warnings are not ours to fail on. It names its targets GTest::gtest
# and GTest::gtest_main itself, as the installed package does.
foreach(library gtest gtest_main)
  target_compile_options(${library} PRIVATE -w)
endforeach()

# GCC 12 at -O3 warns of an overlapping copy inside std::string's
# operator+(const char*, std::string&&) that cannot happen (GCC bug 105329);
# the tests' own code is checked by every other build.
add_compile_options(-Wno-restrict)
# The same compiler, with the arithmetic's wide shifts inlined into a test that
# walks every target (decimal_digits_test), sees a limb index below zero behind
# the comparison that rules it out; the code is checked by every other build.
add_compile_options(-Wno-array-bounds)
