# Shared by the Linux cross tool chains: Debian's cross compiler for the
# triple, the target's libraries from the multiarch folders (where the
# Debian architecture is installed), and qemu-user to run what is built.
# Expects ORV_CROSS_TRIPLE, ORV_CROSS_MULTIARCH and ORV_CROSS_QEMU, and
# ORV_DEBIAN_ARCH, the Debian architecture a package of the build is for.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ORV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ORV_CROSS_TRIPLE}-g++)

# pkg-config answers for the target only, never with the build machine's
# libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ORV_CROSS_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(ORV_QEMU ${ORV_CROSS_QEMU} REQUIRED)
# The loader and the C library at run time must be of one build: the
# installed Debian architecture's where there is one (its libraries, MPFR
# and character-set converters among them, lie in the multiarch folders),
# else the cross tool chain's own folder.
if(EXISTS /usr/lib/${ORV_CROSS_MULTIARCH}/libc.so.6)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORV_QEMU} -L /)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORV_QEMU} -L /usr/${ORV_CROSS_TRIPLE})
endif()
