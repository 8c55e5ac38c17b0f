# The Windows installer, an MSI package built with wixl and msibuild
# (Debian's msitools) from wix/orvexport.wxs:
#
#   cmake --build build/windows --target msi    orvexport-<version>-win64.msi
#   cmake --build build/windows32 --target msi  orvexport-<version>-win32.msi
#
# Without msitools there is no such target.
find_program(ORV_WIXL wixl)
find_program(ORV_MSIBUILD msibuild)
if(NOT ORV_WIXL OR NOT ORV_MSIBUILD)
  message(STATUS "Windows installer: wixl and msibuild (msitools) not found; no msi target")
  return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(orv_msi_arch x64)
  set(orv_msi_win64 yes)
  set(orv_msi_suffix win64)
else()
  set(orv_msi_arch x86)
  set(orv_msi_win64 no)
  set(orv_msi_suffix win32)
endif()
set(ORV_MSI ${CMAKE_BINARY_DIR}/orvexport-${PROJECT_VERSION}-${orv_msi_suffix}.msi)
set(ORV_MSI_VERSION ${PROJECT_VERSION} CACHE STRING
    "Version the installer carries (another one only to try an upgrade)")

# The files of the zip, less the DLLs a build linked statically does not
# need: the texts made for Windows (Packaging.cmake) and those shipped as
# they are.
set(orv_msi_documents ${ORV_GUIDE_HTML} ${ORV_GUIDE_TEXT}
  ${CMAKE_BINARY_DIR}/package/README.txt ${CMAKE_BINARY_DIR}/package/LICENSE.txt
  ${PROJECT_SOURCE_DIR}/examples/A_Orvalek.orv ${PROJECT_SOURCE_DIR}/plot/orvplot.gp)
set(orv_msi_files $<TARGET_FILE:orvexport> $<TARGET_FILE:orvcheck> $<TARGET_FILE:path_entry> ${orv_msi_documents})

# The installer's step that puts the folder on the system PATH; it runs
# from the package alone, so it needs no DLL.
add_executable(path_entry EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/wix/path_entry.cpp)
target_link_options(path_entry PRIVATE -municode -static)
add_custom_command(OUTPUT ${ORV_MSI}
  COMMAND ${CMAKE_COMMAND}
    -DWIXL=${ORV_WIXL} -DMSIBUILD=${ORV_MSIBUILD} -DSTRIP=${CMAKE_STRIP}
    -DARCH=${orv_msi_arch} -DWIN64=${orv_msi_win64} -DVERSION=${ORV_MSI_VERSION}
    -DSOURCE=${PROJECT_SOURCE_DIR}/wix/orvexport.wxs -DSTAGE=${CMAKE_BINARY_DIR}/msi -DOUTPUT=${ORV_MSI}
    "-DFILES=${orv_msi_files}"
    -P ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
  DEPENDS orvexport orvcheck path_entry ${PROJECT_SOURCE_DIR}/wix/orvexport.wxs ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
    ${orv_msi_documents}
  COMMENT "Building the installer ${ORV_MSI}"
  VERBATIM)
add_custom_target(msi DEPENDS ${ORV_MSI})
