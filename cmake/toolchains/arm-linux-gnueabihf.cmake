# Cross build for 32-bit ARM Linux, glibc, hard float (Debian armhf), with
# Debian's cross compilers and the multiarch armhf packages of YAJL and
# GoogleTest. Test programs run under qemu user-mode emulation.
#
#   cmake -S . -B build-armhf \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(VLOXMSG_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${VLOXMSG_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VLOXMSG_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VLOXMSG_CROSS_TRIPLE})

# Multiarch: the armhf headers and libraries live under /usr itself
# (/usr/include, /usr/lib/arm-linux-gnueabihf) and the cross runtime under
# /usr/arm-linux-gnueabihf, so there is no sysroot. Programs come from the
# build machine; libraries, headers and packages are found for the target
# only through the architecture directory.
set(CMAKE_FIND_ROOT_PATH /usr/${VLOXMSG_CROSS_TRIPLE} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the armhf .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR}
    "/usr/lib/${VLOXMSG_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# 64-bit file offsets and directory positions. Without them glibc's 32-bit
# readdir() fails with EOVERFLOW on a 64-bit kernel whose file system hands
# out 64-bit directory cookies, as under qemu user-mode emulation. The
# public records use no off_t, so this does not touch the library's ABI.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")

# Runs the test programs, and gtest_discover_tests' listing at build time.
# The programs load the multiarch armhf runtime (/lib/ld-linux-armhf.so.3,
# libc, libstdc++ under /lib/arm-linux-gnueabihf), the same one that YAJL and
# GoogleTest come with. The cross compilers' own copy of the runtime under
# /usr/arm-linux-gnueabihf is of another glibc build: mixing its loader with
# the multiarch libc crashes the first thread a program starts.
find_program(VLOXMSG_QEMU_ARM NAMES qemu-arm qemu-arm-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VLOXMSG_QEMU_ARM} -L /)
