# The newest entry of CHANGELOG.md is the version of the header, so that a
# new version (which a changed ABI baseline needs) comes with its entry.
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=1.0.0 -P check_changelog.cmake
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+)")
  message(FATAL_ERROR "${CHANGELOG}: the newest heading names no version: ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, the header's version ${VERSION}")
endif()
message(STATUS "${CHANGELOG}: the newest entry is ${VERSION}")
