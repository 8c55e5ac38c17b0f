# AArch64 Linux, built with Debian's cross compiler and run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ORV_CROSS_TRIPLE aarch64-linux-gnu)
set(ORV_CROSS_MULTIARCH aarch64-linux-gnu)
set(ORV_CROSS_QEMU qemu-aarch64)
set(ORV_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross_linux.cmake)
