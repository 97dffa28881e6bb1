# Installation rules and the test of the installed tree. The Debian package is
# built from debian/ (scripts/build-deb.sh), whose changelog and copyright file
# a plain installation carries too.
include(GNUInstallDirs)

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
zentob_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${zentob_package_dir}/changelog.gz)
add_custom_target(zentob_compressed_documents ALL
  DEPENDS ${zentob_package_dir}/zentob.1.gz ${zentob_package_dir}/changelog.gz)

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
# The message file is installed as data; the program reads it when the
# environment names it, when it is copied or linked to /vexlon.err, or as the
# fallback the build names (ZENTOB_FALLBACK_MESSAGE_FILE).
install(FILES ${PROJECT_SOURCE_DIR}/share/vexlon.err DESTINATION ${CMAKE_INSTALL_DATADIR}/zentob)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${zentob_package_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The installed tree, run from outside the source tree (scripts/install-smoke-test.sh).
if(ZENTOB_BUILD_TESTS)
  add_test(NAME install_smoke_test
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-smoke-test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install_smoke_test PROPERTIES TIMEOUT 120)
endif()
