# Run by cpack alone (CPACK_INSTALL_SCRIPTS): the lintian override for the
# static executable belongs to the Debian package, not to a plain make install.
# Modes are set outright, so that the builder's umask does not reach the package.
set(lintian "$ENV{DESTDIR}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian")
file(MAKE_DIRECTORY "${lintian}/overrides")
file(CHMOD "${lintian}" "${lintian}/overrides" PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(READ "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" override)
file(WRITE "${lintian}/overrides/zentob" "${override}")
file(CHMOD "${lintian}/overrides/zentob" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
