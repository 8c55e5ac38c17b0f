# s390x Linux, built with Debian's cross compiler and run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ORV_CROSS_TRIPLE s390x-linux-gnu)
set(ORV_CROSS_MULTIARCH s390x-linux-gnu)
set(ORV_CROSS_QEMU qemu-s390x)
set(ORV_DEBIAN_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross_linux.cmake)
