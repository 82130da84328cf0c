# Cross build for 32-bit ARM Linux, glibc, hard float (Debian armhf), with
# the GNU cross compilers arm-linux-gnueabihf-gcc/g++.
#
#   cmake -S . -B build-armhf \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
#
# Target headers and libraries come from one of two places:
# - Debian multiarch (the default): the armhf packages installed on the
#   build machine itself (libyajl-dev:armhf, ...), with headers under
#   /usr/include and libraries under /usr/lib/arm-linux-gnueabihf;
# - a sysroot, given as -DCMAKE_SYSROOT=DIR: the target's root file system
#   (or a distribution's staging tree), whose usr/lib/arm-linux-gnueabihf,
#   usr/lib and usr/share pkgconfig directories hold the target's .pc files.
# -DVLOXMSG_CROSS_TRIPLE=... names another GNU triple for the compilers
# (TRIPLE-gcc, TRIPLE-g++) and the multiarch directory.
#
# Test programs run under qemu user-mode emulation when qemu-arm (or
# qemu-arm-static) is on PATH; a build without tests (-DBUILD_TESTING=OFF)
# runs no target program and needs no emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

if(NOT VLOXMSG_CROSS_TRIPLE)
  set(VLOXMSG_CROSS_TRIPLE arm-linux-gnueabihf)
endif()
# try_compile projects read this file again and need the same values.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VLOXMSG_CROSS_TRIPLE)
set(CMAKE_C_COMPILER ${VLOXMSG_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VLOXMSG_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VLOXMSG_CROSS_TRIPLE})

if(CMAKE_SYSROOT)
  # Everything of the target is found inside the sysroot only; pkg-config
  # reads its .pc files and prefixes their paths with it.
  set(CMAKE_FIND_ROOT_PATH ${CMAKE_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR}
      "${CMAKE_SYSROOT}/usr/lib/${VLOXMSG_CROSS_TRIPLE}/pkgconfig:${CMAKE_SYSROOT}/usr/lib/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
  set(_vloxmsg_target_root ${CMAKE_SYSROOT})
else()
  # Multiarch: the armhf headers and libraries live under /usr itself and
  # the cross runtime under /usr/arm-linux-gnueabihf, so there is no
  # sysroot; libraries, headers and packages are found for the target only
  # through the architecture directory.
  set(CMAKE_FIND_ROOT_PATH /usr/${VLOXMSG_CROSS_TRIPLE} /usr)
  set(ENV{PKG_CONFIG_LIBDIR}
      "/usr/lib/${VLOXMSG_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(_vloxmsg_target_root /)
endif()
# Installed for /usr, the library goes into the multiarch directory
# /usr/lib/arm-linux-gnueabihf, as Debian's own armhf packages have it
# (GNUInstallDirs does so only for native builds); CMAKE_INSTALL_LIBDIR
# names another.
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$" AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR lib/${VLOXMSG_CROSS_TRIPLE} CACHE PATH "Object code libraries (lib)")
endif()

# Programs come from the build machine; pkg-config never reads the build
# machine's own .pc files.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_PATH} "")

# 64-bit file offsets and directory positions. Without them glibc's 32-bit
# readdir() fails with EOVERFLOW on a 64-bit kernel whose file system hands
# out 64-bit directory cookies, as under qemu user-mode emulation. The
# public records use no off_t, so this does not touch the library's ABI.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")

# Runs the test programs, and gtest_discover_tests' listing at build time,
# with the target's runtime: the multiarch armhf one (/lib/ld-linux-armhf.so.3,
# libc, libstdc++ under /lib/arm-linux-gnueabihf, the same that YAJL and
# GoogleTest come with), or the sysroot's. The cross compilers' own copy of
# the runtime under /usr/arm-linux-gnueabihf is of another glibc build:
# mixing its loader with the multiarch libc crashes the first thread a
# program starts. Only an emulator on PATH counts, so that a build machine
# without one behaves the same wherever qemu happens to be installed.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VLOXMSG_QEMU_ARM NAMES qemu-arm qemu-arm-static NO_CMAKE_SYSTEM_PATH)
  if(VLOXMSG_QEMU_ARM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VLOXMSG_QEMU_ARM} -L ${_vloxmsg_target_root})
  endif()
endif()
