# Installation rules, the Debian package and the test of the installed tree.
include(GNUInstallDirs)

# The address that the package and its changelog name as maintainer: the
# project's, never a person's; a distributor who rebuilds the package sets its own.
set(ZENTOB_PACKAGE_MAINTAINER "zentob developers <maintainers@zentob.org>" CACHE STRING
  "Maintainer of the Debian package, as 'name <address>'")

find_program(ZENTOB_GZIP gzip REQUIRED)
# zentob_gzip(SOURCE OUTPUT): OUTPUT is SOURCE compressed as Debian wants it:
# at the highest level and without a name or a time stamp, so that every build
# gives the same bytes.
function(zentob_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZENTOB_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()

set(zentob_package_dir ${PROJECT_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/doc/zentob.1.in ${zentob_package_dir}/zentob.1 @ONLY)
zentob_gzip(${zentob_package_dir}/zentob.1 ${zentob_package_dir}/zentob.1.gz)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${zentob_package_dir}/changelog @ONLY)
zentob_gzip(${zentob_package_dir}/changelog ${zentob_package_dir}/changelog.gz)
add_custom_target(zentob_compressed_documents ALL
  DEPENDS ${zentob_package_dir}/zentob.1.gz ${zentob_package_dir}/changelog.gz)

# The copyright file carries the licence of LICENSE, its paragraphs in the
# layout of a machine-readable copyright file: every line indented by one
# blank, an empty line written as a full stop.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE zentob_license)
string(FIND "${zentob_license}" "Permission is hereby granted" zentob_license_start)
string(SUBSTRING "${zentob_license}" ${zentob_license_start} -1 zentob_license)
string(STRIP "${zentob_license}" zentob_license)
string(REPLACE "\n\n" "\n.\n" zentob_license "${zentob_license}")
string(REPLACE "\n" "\n " ZENTOB_LICENSE_PARAGRAPH " ${zentob_license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${zentob_package_dir}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

install(TARGETS zentob RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped installation (cmake --install --strip, and the package) also drops
# the compilers' version notes, which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zentob\$<$<BOOL:${WIN32}>:.exe>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${zentob_package_dir}/zentob.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The message file is installed as data; the program only reads it when the
# environment names it (or when it is copied or linked to /vexlon.err).
install(FILES ${PROJECT_SOURCE_DIR}/share/vexlon.err DESTINATION ${CMAKE_INSTALL_DATADIR}/zentob)
install(FILES ${zentob_package_dir}/copyright ${zentob_package_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian package: make package (cpack -G DEB in build/release, then
# scripts/check-package.sh).
set(CPACK_PACKAGE_NAME zentob)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zentob developers")
set(CPACK_PACKAGE_CONTACT "${ZENTOB_PACKAGE_MAINTAINER}")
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTOB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Folders as Debian has them (cpack would otherwise take this umask's).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Depends is what dpkg-shlibdeps finds the executable needs: nothing for the
# static executable, its shared libraries otherwise.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The lintian override goes into the package of the static executable only
# (src/dialogue says when it is linked so), never into a make install.
if(ZENTOB_STATIC_EXECUTABLE AND NOT ZENTOB_SANITIZE)
  set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/install-lintian-override.cmake)
endif()
include(CPack)

# The installed tree, run from outside the source tree (scripts/install-smoke-test.sh).
if(ZENTOB_BUILD_TESTS)
  add_test(NAME install_smoke_test
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-smoke-test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install_smoke_test PROPERTIES TIMEOUT 120)
endif()
