# Cross-build for 32-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-i686-posix), the twin of windows.cmake. The program runs on
# 32-bit Windows and, through WoW64, on 64-bit Windows alike.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORV_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# Windows programs of the build (the tests) run under Wine's 32-bit loader
# (Debian's wine32), in a prefix of a 32-bit Windows (see tests/win32).
find_program(ORV_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ORV_WINE32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORV_WINE32})
endif()
