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

# A sanitizer can also come in through the build's own flags, the way a
# distribution, a Yocto recipe or an application team turns it on:
# CMAKE_<LANG>_FLAGS, CMAKE_EXE_LINKER_FLAGS and CMAKE_SHARED_LINKER_FLAGS
# (and their _<CONFIG> forms), which CFLAGS, CXXFLAGS and LDFLAGS set at the
# first configure. VLOXMSG_FLAGS_SANITIZE says whether they do: the library
# then links without --no-undefined (src/vloxmsglib/CMakeLists.txt), with
# clang the programs linked as C link as C++ (below), and the stack probe,
# which would measure the sanitizer's own stack use, is not built.
set(VLOXMSG_FLAGS_SANITIZE OFF)
foreach(_config "" ${CMAKE_BUILD_TYPE} ${CMAKE_CONFIGURATION_TYPES})
  if(_config)
    string(TOUPPER "_${_config}" _config)
  endif()
  foreach(_var CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_SHARED_LINKER_FLAGS)
    if(" ${${_var}${_config}}" MATCHES " -fsanitize=")
      set(VLOXMSG_FLAGS_SANITIZE ON)
    endif()
  endforeach()
endforeach()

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

if((_vloxmsg_san OR VLOXMSG_FLAGS_SANITIZE) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's flow analysis sees through the sanitizers' checks badly and warns
  # of uninitialized reads inside libstdc++ (std::function in <regex>).
  add_compile_options(-Wno-maybe-uninitialized)
endif()

# The programs that use the library without the C++ runtime (the tool, the
# C header test) are linked as C. clang leaves the C++ part of its sanitizer
# runtimes out of a program linked as C, and the library's instrumented C++
# code calls into that part (UBSan's function type check), which in turn
# needs the C++ runtime: with a sanitizer in the flags, clang links them as
# C++ (GCC's runtimes are shared libraries that hold all of it).
set(VLOXMSG_PROGRAM_LINKER_LANGUAGE C)
if(VLOXMSG_FLAGS_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VLOXMSG_PROGRAM_LINKER_LANGUAGE CXX)
endif()

if(VLOXMSG_VALGRIND)
  find_program(VLOXMSG_VALGRIND_COMMAND valgrind REQUIRED)
  # Every test whose command is an executable target of this build runs
  # through this command (gtest discovery included).
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${VLOXMSG_VALGRIND_COMMAND} --tool=memcheck --error-exitcode=1 --leak-check=full
      --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes --quiet)
endif()
