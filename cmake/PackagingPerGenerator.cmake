# Read by cpack for each generator: which install components go into it.
# The Debian package takes the compressed manual pages, the changelog and the
# copyright file of the "debian" component instead of the plain pages.
if(CPACK_GENERATOR STREQUAL "DEB")
  # dpkg-shlibdeps takes the architecture from dpkg-architecture, which
  # takes it from here, and looks for the target's libraries in its
  # multiarch folders.
  if(CPACK_ORV_CROSS_TRIPLE)
    set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
    set(ENV{CC} ${CPACK_ORV_CROSS_TRIPLE}-gcc)
  endif()
  # The manual pages name the installed paths, fixed when the build was
  # configured; a Debian package lives under /usr.
  if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "This build installs under ${CPACK_PACKAGING_INSTALL_PREFIX}; "
      "build the Debian package with scripts/package (the package preset, under /usr).")
  endif()
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_ORV_BINARY_DIR};orvexport;programs;/"
    "${CPACK_ORV_BINARY_DIR};orvexport;doc;/"
    "${CPACK_ORV_BINARY_DIR};orvexport;debian;/")
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_ORV_BINARY_DIR};orvexport;programs;/"
    "${CPACK_ORV_BINARY_DIR};orvexport;doc;/")
endif()

# The Debian package's file times are those of the last commit, so that two
# builds of one commit give the same package; cpack reads SOURCE_DATE_EPOCH.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_ORV_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE orv_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE orv_git_status ERROR_QUIET)
  if(orv_git_status EQUAL 0 AND orv_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${orv_commit_time}")
  else()
    message(WARNING "No Git history in ${CPACK_ORV_SOURCE_DIR}: the package's file times "
      "are those of the build. Set SOURCE_DATE_EPOCH for a reproducible package.")
  endif()
endif()
