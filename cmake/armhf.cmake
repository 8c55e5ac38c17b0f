# 32-bit ARM Linux (armhf: ARMv7, hard-float calling rules, no 128-bit
# integer type), built with Debian's cross compiler and run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ORV_CROSS_TRIPLE arm-linux-gnueabihf)
set(ORV_CROSS_MULTIARCH arm-linux-gnueabihf)
set(ORV_CROSS_QEMU qemu-arm)
set(ORV_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/cross_linux.cmake)
