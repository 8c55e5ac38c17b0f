# Installation and packages: the programs with their manual pages, the
# documentation with the example settings file, and the plot of the series.
#
#   cmake --install build/app --prefix DIR      everything, for a Unix system
#   cpack -G DEB (from build/package)           the Debian package
#   cpack -G ZIP (from a Windows build)         the Windows zip
#
# A further program goes into ORV_PROGRAMS and gets its pages man/<name>.1
# and, in German, man/de/<name>.1.

include(GNUInstallDirs)

# The release's date, for the manual pages and the Debian changelog.
set(ORV_RELEASE_DATE 2026-12-22)
set(ORV_RELEASE_TIME "Tue, 22 Dec 2026 09:00:00 +0000")
set(ORV_MAINTAINER "orvexport maintainers <maintainers@orvexport.example>"
    CACHE STRING "Maintainer named in the packages")

# Programs built here, scripts shipped as they are; each has a manual page.
set(ORV_PROGRAMS orvexport orvcheck)
set(ORV_SCRIPTS plot/orvplot)

if(WIN32)
  # The zip unpacks into one folder that holds everything side by side.
  set(ORV_BIN_DIR .)
  set(ORV_DOC_DIR .)
  set(ORV_PLOT_DIR .)
  set(ORV_EXAMPLE_DIR .)
else()
  set(ORV_BIN_DIR ${CMAKE_INSTALL_BINDIR})
  set(ORV_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
  # orvplot looks for orvplot.gp here, relative to its own folder.
  set(ORV_PLOT_DIR ${CMAKE_INSTALL_DATADIR}/orvexport)
  set(ORV_EXAMPLE_DIR ${ORV_DOC_DIR}/examples)
endif()

# Lintian and dpkg expect 0755 directories whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---- The user guide for readers: docs/Anleitung.md stays the source, and
# tools/render_guide.py makes from it, with Debian's cmark-gfm, the page
# Anleitung.html for every package and, for Windows, LIESMICH.txt, its plain
# text (UTF-8 with a byte order mark), both with CR LF there.
find_program(ORV_CMARK cmark-gfm)
find_program(ORV_PYTHON NAMES python3)
set(ORV_GUIDE_HTML)
if(ORV_CMARK AND ORV_PYTHON)
  set(orv_guide_dir ${CMAKE_BINARY_DIR}/guide)
  set(ORV_GUIDE_HTML ${orv_guide_dir}/Anleitung.html)
  set(orv_guide_outputs ${ORV_GUIDE_HTML})
  set(orv_guide_arguments --html ${ORV_GUIDE_HTML})
  if(WIN32)
    set(ORV_GUIDE_TEXT ${orv_guide_dir}/LIESMICH.txt)
    list(APPEND orv_guide_outputs ${ORV_GUIDE_TEXT})
    list(APPEND orv_guide_arguments --text ${ORV_GUIDE_TEXT} --crlf)
  endif()
  add_custom_command(OUTPUT ${orv_guide_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${orv_guide_dir}
    COMMAND ${ORV_PYTHON} ${PROJECT_SOURCE_DIR}/tools/render_guide.py --cmark ${ORV_CMARK}
      ${orv_guide_arguments} ${PROJECT_SOURCE_DIR}/docs/Anleitung.md
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/Anleitung.md ${PROJECT_SOURCE_DIR}/tools/render_guide.py
    COMMENT "Making the user guide's page and text"
    VERBATIM)
  add_custom_target(orv_guide ALL DEPENDS ${orv_guide_outputs})
  install(FILES ${orv_guide_outputs} DESTINATION ${ORV_DOC_DIR} COMPONENT doc)
elseif(WIN32)
  message(FATAL_ERROR "The Windows packages carry the guide made with cmark-gfm and python3; "
    "install both (scripts/packages/windows.txt)")
else()
  message(STATUS "User guide: cmark-gfm or python3 not found; the guide is installed as Markdown only")
endif()

# ---- Components. cmake --install installs all but "debian"; the package
# takes the compressed pages of "debian" in place of "man".
install(TARGETS ${ORV_PROGRAMS} RUNTIME DESTINATION ${ORV_BIN_DIR} COMPONENT programs)
install(FILES plot/orvplot.gp DESTINATION ${ORV_PLOT_DIR} COMPONENT programs)
install(FILES examples/A_Orvalek.orv DESTINATION ${ORV_EXAMPLE_DIR} COMPONENT doc)
# The README shows this picture.
install(FILES docs/orvplot-example.png DESTINATION ${ORV_DOC_DIR}/docs COMPONENT doc)

if(WIN32)
  # Windows has no use for the shell wrapper and the manual pages. The users'
  # texts go with Windows line ends and the ending .txt, for Notepad: beside
  # the guide, a short English README.txt for users and the licence.
  foreach(pair "docs/README-Windows.txt=README.txt" "LICENSE=LICENSE.txt")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    file(READ ${source} orv_text)
    string(REPLACE "\r\n" "\n" orv_text "${orv_text}")
    string(REPLACE "\n" "\r\n" orv_text "${orv_text}")
    file(WRITE ${CMAKE_BINARY_DIR}/package/${target} "${orv_text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    install(FILES ${CMAKE_BINARY_DIR}/package/${target} DESTINATION ${ORV_DOC_DIR} COMPONENT doc)
  endforeach()

  if(MINGW)
    # The GNU runtime DLLs that the programs load, copied from where the
    # compiler keeps them; none when the programs are linked statically.
    set(orv_dll_dirs)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${path}")
        get_filename_component(dir "${path}" DIRECTORY)
        list(APPEND orv_dll_dirs "${dir}")
      endif()
    endforeach()
    set(orv_program_files)
    foreach(program IN LISTS ORV_PROGRAMS)
      list(APPEND orv_program_files "$<TARGET_FILE:${program}>")
    endforeach()
    install(CODE "
      set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
      set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
      set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
      file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${orv_program_files}
        RESOLVED_DEPENDENCIES_VAR dlls
        PRE_INCLUDE_REGEXES \"^lib(stdc\\\\+\\\\+|gcc_s|winpthread)[^/]*\\\\.dll$\"
        PRE_EXCLUDE_REGEXES \".*\"
        DIRECTORIES ${orv_dll_dirs})
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ORV_BIN_DIR}\" TYPE SHARED_LIBRARY FILES \${dlls})
    " COMPONENT programs)
  endif()
else()
  # The scripts carry the version; orvplot finds orvplot.gp beside it in the
  # build tree as it does under share/ once installed.
  set(orv_scripts)
  foreach(script IN LISTS ORV_SCRIPTS)
    configure_file(${script} ${CMAKE_BINARY_DIR}/${script} @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    list(APPEND orv_scripts ${CMAKE_BINARY_DIR}/${script})
  endforeach()
  configure_file(plot/orvplot.gp ${CMAKE_BINARY_DIR}/plot/orvplot.gp COPYONLY)
  install(PROGRAMS ${orv_scripts} DESTINATION ${ORV_BIN_DIR} COMPONENT programs)
  install(FILES README.md docs/Anleitung.md DESTINATION ${ORV_DOC_DIR} COMPONENT doc)
  # The Debian package has these as its copyright file and its changelog.gz.
  install(FILES LICENSE NEWS.md DESTINATION ${ORV_DOC_DIR} COMPONENT plain)

  # Manual pages carry the version, the release date and the installed paths.
  set(ORV_DOC_DIR_FULL ${CMAKE_INSTALL_FULL_DOCDIR})
  set(ORV_PLOT_DIR_FULL ${CMAKE_INSTALL_PREFIX}/${ORV_PLOT_DIR})
  find_program(ORV_GZIP gzip REQUIRED)
  set(orv_man_pages)
  set(orv_compressed)
  # Each page is there in English (man/) and German (man/de/).
  foreach(language IN ITEMS en de)
    if(language STREQUAL "en")
      set(man_source man)
      set(man_build ${CMAKE_BINARY_DIR}/man)
      set(man_install ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      set(man_source man/${language})
      set(man_build ${CMAKE_BINARY_DIR}/man/${language})
      set(man_install ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    endif()
    set(orv_man_pages)
    set(orv_compressed_${language})
    foreach(name IN LISTS ORV_PROGRAMS ORV_SCRIPTS)
      get_filename_component(name ${name} NAME)
      set(page ${man_build}/${name}.1)
      configure_file(${man_source}/${name}.1 ${page} @ONLY)
      list(APPEND orv_man_pages ${page})
      add_custom_command(OUTPUT ${page}.gz
        COMMAND ${ORV_GZIP} -9nc ${page} > ${page}.gz
        DEPENDS ${page} ${man_source}/${name}.1
        VERBATIM)
      list(APPEND orv_compressed_${language} ${page}.gz)
      list(APPEND orv_compressed ${page}.gz)
    endforeach()
    install(FILES ${orv_man_pages} DESTINATION ${man_install} COMPONENT man)
    install(FILES ${orv_compressed_${language}} DESTINATION ${man_install}
      COMPONENT debian EXCLUDE_FROM_ALL)
  endforeach()

  # What Debian's policy asks of a package beyond the files themselves.
  set(ORV_DEBIAN_VERSION ${PROJECT_VERSION}-1)
  configure_file(cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
  configure_file(cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/copyright COPYONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND ${ORV_GZIP} -9nc changelog.Debian > changelog.Debian.gz
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/debian
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian
    VERBATIM)
  # NEWS.md is the upstream changelog.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND ${ORV_GZIP} -9nc ${PROJECT_SOURCE_DIR}/NEWS.md > changelog.gz
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/debian
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md
    VERBATIM)
  add_custom_target(orv_compressed_docs ALL DEPENDS ${orv_compressed}
    ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz ${CMAKE_BINARY_DIR}/debian/changelog.gz
    ${CMAKE_BINARY_DIR}/debian/copyright
    DESTINATION ${ORV_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME orvexport COMPONENT debian EXCLUDE_FROM_ALL)
endif()

# ---- CPack.
set(CPACK_PACKAGE_NAME orvexport)
set(CPACK_PACKAGE_VENDOR "orvexport maintainers")
set(CPACK_PACKAGE_CONTACT "${ORV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a monthly bookkeeping file into two data series")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "orvexport reads the INI file A_Orvalek.orv from the current directory: a"
  "start month and one section per month with the month's sum and social"
  "share. It writes OrvA.dat and OrvB.dat, one line per month with the month"
  "counter and the value in a fixed 23-character form, ready for graphing."
  "A failure ends the run with a three-line German report and exit status 1."
  ""
  "orvcheck reads the same file as orvexport does and names, with its line,"
  "every value that would come out as missing (-2147483648), such as one"
  "written with the other decimal separator."
  ""
  "orvplot draws both series with gnuplot into a PNG, SVG or PDF picture,"
  "against the months."
  ""
  "Manual pages in English and German, and a German user guide.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingPerGenerator.cmake)
set(CPACK_ORV_BINARY_DIR ${CMAKE_BINARY_DIR})
set(CPACK_ORV_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")
  # A cross build's package is for its target's architecture, and
  # dpkg-shlibdeps looks up the target's libraries (see
  # PackagingPerGenerator.cmake).
  if(CMAKE_CROSSCOMPILING AND ORV_DEBIAN_ARCH)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ORV_DEBIAN_ARCH})
    set(CPACK_ORV_CROSS_TRIPLE ${ORV_CROSS_TRIPLE})
  endif()
endif()
include(CPack)

# The Windows installer beside the zip.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
endif()
