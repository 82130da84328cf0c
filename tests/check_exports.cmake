# Fails unless the library defines exactly the two entry points as global
# symbols: in the dynamic symbol table of the shared library (besides the
# version node), or among the global symbols of the static archive, whose
# weak symbols of namespace std (inline code that every C++ program may
# carry, merged at link time) are no names of the library's own.
#   cmake -DLIB=libvloxmsg.so.1|libvloxmsg.a [-DNM=nm] -P check_exports.cmake
if(NOT NM)
  set(NM nm)
endif()
if(LIB MATCHES "\\.a$")
  set(args -g --defined-only)
else()
  set(args -D --defined-only)
endif()
execute_process(COMMAND ${NM} ${args} ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES " A VLOXMSG_" OR line MATCHES ":$" OR line MATCHES " [WV] _ZN?K?St")
    continue()
  endif()
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  string(REGEX REPLACE "@.*$" "" name "${name}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
if(NOT found STREQUAL "vlox_delete_json_msg;vlox_parse_json_msg")
  message(FATAL_ERROR "unexpected exported symbols: ${found}")
endif()
message(STATUS "exported: ${found}")
