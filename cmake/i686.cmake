# 32-bit x86 Linux, built with Debian's cross compiler and run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORV_CROSS_TRIPLE i686-linux-gnu)
set(ORV_CROSS_MULTIARCH i386-linux-gnu)
set(ORV_CROSS_QEMU qemu-i386)
set(ORV_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross_linux.cmake)
