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

add_custom_command(OUTPUT ${ORV_MSI}
  COMMAND ${CMAKE_COMMAND}
    -DWIXL=${ORV_WIXL} -DMSIBUILD=${ORV_MSIBUILD} -DSTRIP=${CMAKE_STRIP}
    -DARCH=${orv_msi_arch} -DWIN64=${orv_msi_win64} -DVERSION=${ORV_MSI_VERSION}
    -DSOURCE=${PROJECT_SOURCE_DIR}/wix/orvexport.wxs -DSTAGE=${CMAKE_BINARY_DIR}/msi -DOUTPUT=${ORV_MSI}
    "-DFILES=$<TARGET_FILE:orvexport>;$<TARGET_FILE:orvcheck>;${PROJECT_SOURCE_DIR}/docs/Anleitung.md"
    -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
    -P ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
  DEPENDS orvexport orvcheck ${PROJECT_SOURCE_DIR}/wix/orvexport.wxs ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
    ${PROJECT_SOURCE_DIR}/docs/Anleitung.md ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Building the installer ${ORV_MSI}"
  VERBATIM)
add_custom_target(msi DEPENDS ${ORV_MSI})
