# Debian packages through CPack, one per install component:
#   libvloxmsg1     runtime      the shared library (libvloxmsg.so.1)
#   libvloxmsg-dev  development  header, link library, vloxmsg.pc, CMake package
#   vloxmsg-tools   tools        the vloxmsg tool and its man page
#
#   cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
#   cmake --build build && (cd build && cpack -G DEB)
#
# The packages install under CMAKE_INSTALL_PREFIX (/usr for a distribution,
# which also gives the multiarch library directory). The architecture is
# the target's: the build machine's natively, armhf from the armhf
# toolchain file; -DVLOXMSG_DEB_ARCHITECTURE=... names another.

if(CMAKE_CROSSCOMPILING)
  set(_deb_arch "")
  if(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^arm-linux-gnueabihf$")
    set(_deb_arch armhf)
  elseif(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^arm-linux-gnueabi$")
    set(_deb_arch armel)
  elseif(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^aarch64-linux-gnu$")
    set(_deb_arch arm64)
  elseif(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^x86_64-linux-gnu$")
    set(_deb_arch amd64)
  elseif(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^i[3-6]86-linux-gnu$")
    set(_deb_arch i386)
  endif()
else()
  find_program(VLOXMSG_DPKG dpkg)
  mark_as_advanced(VLOXMSG_DPKG)
  if(VLOXMSG_DPKG)
    execute_process(COMMAND ${VLOXMSG_DPKG} --print-architecture
                    OUTPUT_VARIABLE _deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
set(VLOXMSG_DEB_ARCHITECTURE "${_deb_arch}" CACHE STRING "Debian architecture of the packages")
if(NOT VLOXMSG_DEB_ARCHITECTURE AND CMAKE_CROSSCOMPILING)
  message(WARNING "No Debian architecture is known for ${CMAKE_LIBRARY_ARCHITECTURE}: "
                  "cpack would label the packages with the build machine's; "
                  "give -DVLOXMSG_DEB_ARCHITECTURE=...")
endif()

set(CPACK_PACKAGE_NAME vloxmsg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(VLOXMSG_PACKAGE_MAINTAINER "vloxmsg maintainers <vloxmsg@localhost>" CACHE STRING
    "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${VLOXMSG_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${VLOXMSG_DEB_ARCHITECTURE}")
# Depends from the ELF files (libc6, libyajl2), and a shlibs file for the
# library: programs built against this version depend on at least it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool's libvloxmsg.so.1 is the one of this build (its package is
# named by the tools component's DEPENDS); needs CPack 3.20.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src/vloxmsglib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# A component's DEPENDS below becomes "Depends: PACKAGE (= VERSION)".
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvloxmsg${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvloxmsg-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME vloxmsg-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)

# The project's description is each package's first line (CPack puts it
# there); these follow it.
set(VLOXMSG_DEB_RUNTIME_DESCRIPTION
    "The shared library libvloxmsg.so.1: it turns the JSON messages that an
in-vehicle head unit receives from its back-end services (vehicle service
platform, portal content, audio content, music player) into typed C
records, prints and frees them.")
set(VLOXMSG_DEB_DEVELOPMENT_DESCRIPTION
    "Development files: the header vloxmsg.h with every record, the link
library, the pkg-config file vloxmsg.pc and the CMake package
(find_package(vloxmsg)).")
set(VLOXMSG_DEB_TOOLS_DESCRIPTION
    "The command-line tool vloxmsg: parses a message file with libvloxmsg
and prints the record, and shows the JSON keys that fill the record of
each message type.")
foreach(comp RUNTIME DEVELOPMENT TOOLS)
  set(CPACK_DEBIAN_${comp}_DESCRIPTION "${VLOXMSG_DEB_${comp}_DESCRIPTION}")
endforeach()
# Binaries go into the packages without their debugging information.
set(CPACK_STRIP_FILES ON)

include(CPackComponent)
if(BUILD_SHARED_LIBS)
  cpack_add_component(runtime DISPLAY_NAME "Shared library")
  cpack_add_component(development DISPLAY_NAME "Development files" DEPENDS runtime)
  set(CPACK_COMPONENTS_ALL runtime development)
  if(VLOXMSG_BUILD_TOOLS)
    cpack_add_component(tools DISPLAY_NAME "Command-line tool" DEPENDS runtime)
    list(APPEND CPACK_COMPONENTS_ALL tools)
  endif()
else()
  # No runtime package: the static library goes into the program, which
  # then links YAJL as well.
  cpack_add_component(development DISPLAY_NAME "Development files")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libyajl-dev")
  set(CPACK_COMPONENTS_ALL development)
  if(VLOXMSG_BUILD_TOOLS)
    cpack_add_component(tools DISPLAY_NAME "Command-line tool")
    list(APPEND CPACK_COMPONENTS_ALL tools)
  endif()
endif()
include(CPack)
