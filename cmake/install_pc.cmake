# Install step of vloxmsg.pc (src/vloxmsglib/CMakeLists.txt): writes the file
# for the prefix that this install goes to and installs it into the
# library directory's pkgconfig/. An install directory given relative is
# written under ${prefix}, an absolute one as it is.
#
# Input: VLOXMSG_PC_IN, VLOXMSG_PC_OUT (where to write it first),
# VLOXMSG_PC_LIBDIR, VLOXMSG_PC_INCLUDEDIR (CMAKE_INSTALL_LIBDIR and
# CMAKE_INSTALL_INCLUDEDIR as configured), VLOXMSG_PC_VERSION,
# VLOXMSG_PC_DESCRIPTION, VLOXMSG_PC_REQUIRES_PRIVATE (empty or a module list).
set(VLOXMSG_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${VLOXMSG_PC_${dir}}")
    set(VLOXMSG_PC_${dir}_VALUE "${VLOXMSG_PC_${dir}}")
    set(VLOXMSG_PC_${dir}_FULL "${VLOXMSG_PC_${dir}}")
  else()
    set(VLOXMSG_PC_${dir}_VALUE "\${prefix}/${VLOXMSG_PC_${dir}}")
    set(VLOXMSG_PC_${dir}_FULL "${CMAKE_INSTALL_PREFIX}/${VLOXMSG_PC_${dir}}")
  endif()
endforeach()
if(VLOXMSG_PC_REQUIRES_PRIVATE)
  set(VLOXMSG_PC_REQUIRES_LINE "Requires.private: ${VLOXMSG_PC_REQUIRES_PRIVATE}\n")
else()
  set(VLOXMSG_PC_REQUIRES_LINE "")
endif()
configure_file("${VLOXMSG_PC_IN}" "${VLOXMSG_PC_OUT}" @ONLY)
file(INSTALL DESTINATION "${VLOXMSG_PC_LIBDIR_FULL}/pkgconfig" TYPE FILE FILES "${VLOXMSG_PC_OUT}")
