# Installation rules, the Debian package and the test of the installed tree.
include(GNUInstallDirs)

install(TARGETS zentob RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/zentob.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The message file is installed as data; the program only reads it when the
# environment names it (or when it is copied or linked to /vexlon.err).
install(FILES ${PROJECT_SOURCE_DIR}/share/vexlon.err DESTINATION ${CMAKE_INSTALL_DATADIR}/zentob)

# Debian package: cd build/release && cpack -G DEB
set(CPACK_PACKAGE_NAME zentob)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zentob developers")
set(CPACK_PACKAGE_CONTACT "zentob developers <zentob@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "zentob asks for a kind of number (an integer power of pi, an integer power of e
or the square root of an integer) and an integer, and prints a table of ever
better rational approximations, down to errors of about 1e-18. All arithmetic
is done in 80-bit extended precision in software, so the digits are the same on
every machine. Input lines end with CR LF. The message file for its failure
reports is installed in /usr/share/zentob/vexlon.err.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(ZENTOB_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZENTOB_DPKG_SHLIBDEPS)
  # Depends computed from the executable's shared libraries (libc6, libstdc++6, libgcc-s1).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)

# The installed tree, run from outside the source tree (scripts/install-smoke-test.sh).
if(ZENTOB_BUILD_TESTS)
  add_test(NAME install_smoke_test
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-smoke-test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install_smoke_test PROPERTIES TIMEOUT 120)
endif()
