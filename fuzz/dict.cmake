# Writes the fuzzer dictionary OUT: the entries of BASE, then every key that
# the library's sources under SRC_DIR (its source files and the families'
# record headers) read and BASE does not hold yet. Keys are taken from the
# record description entries (the member named last in VLOX_TEXT(T, m),
# VLOX_ARRAY(T, count, m), ...; the member before the element description in
# VLOX_ARRAY_MANUAL_OF(T, count, m, elem)) and from every string literal of
# the sources that looks like a key.
#
#   cmake -DBASE=vloxmsg.dict -DSRC_DIR=src/vloxmsglib -DOUT=out.dict -P dict.cmake
file(READ ${BASE} dict)
file(GLOB sources ${SRC_DIR}/*.cpp ${SRC_DIR}/*_records.h)
set(keys "")
foreach(src IN LISTS sources)
  file(READ ${src} text)
  string(REGEX MATCHALL "VLOX_[A-Z_]+\\( *[A-Za-z0-9_]+ *(, *[A-Za-z0-9_]+ *)+\\)" entries "${text}")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^VLOX_LINE")
      continue()
    endif()
    if(entry MATCHES "^VLOX_[A-Z_]+_OF\\(")
      # The _OF forms name the element description after the member.
      string(REGEX MATCH "([A-Za-z0-9_]+) *, *[A-Za-z0-9_]+ *\\)$" last "${entry}")
    else()
      string(REGEX MATCH "([A-Za-z0-9_]+) *\\)$" last "${entry}")
    endif()
    list(APPEND keys ${CMAKE_MATCH_1})
  endforeach()
  string(REGEX MATCHALL "\"[A-Za-z_][A-Za-z0-9_]*\"" literals "${text}")
  foreach(literal IN LISTS literals)
    string(REPLACE "\"" "" key "${literal}")
    list(APPEND keys ${key})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES keys)
list(SORT keys)
set(added 0)
foreach(key IN LISTS keys)
  set(entry "\"\\\"${key}\\\"\"")
  string(FIND "${dict}" "${entry}" at)
  if(at EQUAL -1)
    string(APPEND dict "${entry}\n")
    math(EXPR added "${added} + 1")
  endif()
endforeach()
file(WRITE ${OUT} "${dict}")
message(STATUS "fuzz dictionary: ${added} keys added to ${BASE}")
