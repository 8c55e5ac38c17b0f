# Read by cpack for each generator: which install components go into it.
# The Debian package takes the compressed manual pages, the changelog and the
# copyright file of the "debian" component instead of the plain pages.
if(CPACK_GENERATOR STREQUAL "DEB")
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
