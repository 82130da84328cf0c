# Dynamic checks: sanitizers, valgrind and fuzzing. Included by the top-level
# CMakeLists.txt before any target is defined, so the flags set here reach
# every object of the build: the library, the tests and the tools.
#
#   VLOXMSG_SANITIZE  AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer on);
#                     every report aborts the program
#   VLOXMSG_TSAN      ThreadSanitizer
#   VLOXMSG_VALGRIND  every test program runs under valgrind memcheck; any error or
#                     leak fails the test
#   VLOXMSG_FUZZ      the libFuzzer target in fuzz/ (clang only); the whole build is
#                     instrumented for it and for AddressSanitizer + UBSan
#
# One of them at a time.

option(VLOXMSG_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VLOXMSG_TSAN "Build with ThreadSanitizer" OFF)
option(VLOXMSG_VALGRIND "Run the tests under valgrind memcheck" OFF)
option(VLOXMSG_FUZZ "Build the libFuzzer target (clang)" OFF)

set(_vloxmsg_checks 0)
foreach(_opt VLOXMSG_SANITIZE VLOXMSG_TSAN VLOXMSG_VALGRIND VLOXMSG_FUZZ)
  if(${_opt})
    math(EXPR _vloxmsg_checks "${_vloxmsg_checks} + 1")
  endif()
endforeach()
if(_vloxmsg_checks GREATER 1)
  message(FATAL_ERROR "VLOXMSG_SANITIZE, VLOXMSG_TSAN, VLOXMSG_VALGRIND and VLOXMSG_FUZZ "
                      "exclude each other: use one build directory for each")
endif()

if(VLOXMSG_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VLOXMSG_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()

set(_vloxmsg_san "")
if(VLOXMSG_SANITIZE)
  set(_vloxmsg_san "address,undefined")
elseif(VLOXMSG_TSAN)
  set(_vloxmsg_san "thread")
elseif(VLOXMSG_FUZZ)
  set(_vloxmsg_san "address,undefined")
endif()

if(_vloxmsg_san)
  add_compile_options(-fsanitize=${_vloxmsg_san} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_vloxmsg_san})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees through the sanitizers' checks badly and warns
    # of uninitialized reads inside libstdc++ (std::function in <regex>).
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  if(VLOXMSG_FUZZ)
    # Coverage instrumentation for libFuzzer in every object; the fuzzer
    # target itself links the libFuzzer runtime (fuzz/CMakeLists.txt).
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang links its sanitizer runtime statically into executables only, so
    # the shared library (linked with --no-undefined) needs the shared
    # runtime, found through the build tree's run path; the executables use
    # it too, so that one runtime serves a program and the library. The
    # fuzzer must have the static runtime (libFuzzer's own libraries would
    # load before the shared one): a fuzzing build links its executables
    # statically, and its shared library is not for running.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
                    OUTPUT_VARIABLE _vloxmsg_rt_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(VLOXMSG_FUZZ)
      string(APPEND CMAKE_SHARED_LINKER_FLAGS " -shared-libsan")
    else()
      add_link_options(-shared-libsan)
    endif()
    list(APPEND CMAKE_BUILD_RPATH ${_vloxmsg_rt_dir})
  endif()
endif()

if(VLOXMSG_VALGRIND)
  find_program(VLOXMSG_VALGRIND_COMMAND valgrind REQUIRED)
  # Every test whose command is an executable target of this build runs
  # through this command (gtest discovery included).
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${VLOXMSG_VALGRIND_COMMAND} --tool=memcheck --error-exitcode=1 --leak-check=full
      --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes --quiet)
endif()
