# Cross-build for 32-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-i686-posix), the twin of windows.cmake. The program runs on
# 32-bit Windows and, through WoW64, on 64-bit Windows alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORV_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ORV_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORV_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run-time, libgcc and winpthread linked in, so that the .exe needs
# no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Windows programs of the build (the tests) run under Wine's 32-bit loader
# (Debian's wine32), in a prefix of a 32-bit Windows (see tests/win32).
find_program(ORV_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ORV_WINE32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORV_WINE32})
endif()
