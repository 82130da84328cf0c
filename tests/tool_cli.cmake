# The vloxmsg tool as a user runs it: options, type names, standard input,
# "--", the reasons of unreadable input and of failed writes, --describe of
# every registered type, --schema and --check.
#   cmake -DTOOL=vloxmsg -DVERSION=1.0.0 -DEXAMPLES=examples [-DEMULATOR=a|b|c]
#         -DSCRATCH=dir -P tool_cli.cmake
# EMULATOR (its words separated by |) runs the tool of a cross build.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(failures 0)

# Runs the tool with ARGN; sets rc, out and err. INPUT=file feeds stdin,
# DIR=dir is the working directory.
function(run)
  cmake_parse_arguments(R "" "INPUT;DIR" "" ${ARGN})
  set(input "")
  if(R_INPUT)
    set(input INPUT_FILE ${R_INPUT})
  endif()
  if(NOT R_DIR)
    set(R_DIR ${SCRATCH})
  endif()
  execute_process(COMMAND ${emulator} ${TOOL} ${R_UNPARSED_ARGUMENTS} ${input}
                  WORKING_DIRECTORY ${R_DIR} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(rc "${r}" PARENT_SCOPE)
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(SEND_ERROR "${what}\n  exit status: ${rc}\n  stdout: ${out}\n  stderr: ${err}")
endfunction()

function(expect name want_rc regex_out regex_err)
  if(NOT rc STREQUAL "${want_rc}")
    fail("${name}: exit status ${rc}, expected ${want_rc}")
  elseif(NOT out MATCHES "${regex_out}")
    fail("${name}: stdout does not match '${regex_out}'")
  elseif(NOT err MATCHES "${regex_err}")
    fail("${name}: stderr does not match '${regex_err}'")
  endif()
endfunction()

run(--help)
expect("--help" 0 "^usage: vloxmsg \\[--\\] TYPE \\[FILE\\]\n" "^$")
run(--version)
expect("--version" 0 "^vloxmsg ${VERSION}\n$" "^$")
run(--no-such-option)
expect("unknown option" 2 "^$" "unknown option '--no-such-option'")
run(no_such_record x.json)
expect("unknown record name" 2 "^$" "unknown message type 'no_such_record'")

# A sample by number from a file, by record name from a file, from "-" and
# from standard input: the same output.
set(sample ${EXAMPLES}/6002_weather_info.json)
run(6002 ${sample})
expect("6002 FILE" 0 "===== dump_weather_info =====\n.*\nresult: 0 \\(success\\)\n$" "^$")
set(by_number "${out}")
foreach(form "weather_info;${sample}" "weather_info;-;INPUT;${sample}" "6002;INPUT;${sample}")
  run(${form})
  if(NOT rc EQUAL 0 OR NOT out STREQUAL by_number)
    fail("vloxmsg ${form}: not the output of vloxmsg 6002 FILE")
  endif()
endforeach()

# Every record name the header declares reads like its number, whether the
# library registers the type or not (a minimal message each).
file(WRITE ${SCRATCH}/empty_object.json "{}")
foreach(pair "xm_play_status;30" "team_list;8001" "baidu_play_freecnt;26" "t7q_weather;4")
  list(GET pair 0 name)
  list(GET pair 1 number)
  run(${number} ${SCRATCH}/empty_object.json)
  set(rc_number ${rc})
  set(out_number "${out}")
  run(${name} ${SCRATCH}/empty_object.json)
  if(NOT rc STREQUAL rc_number OR NOT out STREQUAL out_number OR rc EQUAL 2)
    fail("vloxmsg ${name}: not the result of vloxmsg ${number} (exit status ${rc_number})")
  endif()
endforeach()

# "--" ends the options, before TYPE or before FILE: a file whose name
# starts with '-' is read; an option after it is taken for a type.
configure_file(${sample} ${SCRATCH}/-dash.json COPYONLY)
foreach(form "--;6002;-dash.json" "6002;--;-dash.json" "--;weather_info;-;INPUT;${sample}"
             "6002;--;INPUT;${sample}")
  run(${form})
  if(NOT rc EQUAL 0 OR NOT out STREQUAL by_number)
    fail("vloxmsg ${form}: not the output of vloxmsg 6002 FILE")
  endif()
endforeach()
run(-- --help)
expect("-- --help" 2 "^$" "unknown message type '--help'")
run(6002 -- a.json b.json)
expect("TYPE -- FILE FILE" 2 "^$" "^usage: ")

# A failed write to standard output: "write error" with the reason and exit
# status 2, for every command that writes there, the parse of a large
# message (written past stdio's buffer) and of a small one, whether it
# succeeds or fails.
file(WRITE ${SCRATCH}/large.json "{\"sumnumber\":\"1\",\"result\":[{\"city_code\":\"")
string(REPEAT "x" 20000 long_code)
file(APPEND ${SCRATCH}/large.json "${long_code}\"}]}")
file(WRITE ${SCRATCH}/faulty.json "{\"sumnumber\":2,\"result\":{}}")
foreach(cmd "6002;${sample}" "6002;${SCRATCH}/large.json" "6002;${SCRATCH}/empty_object.json"
            "--list" "--describe;6002" "--help" "--version" "--schema;all"
            "--check;6002;${SCRATCH}/faulty.json")
  execute_process(COMMAND ${emulator} ${TOOL} ${cmd} OUTPUT_FILE /dev/full
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  set(out "")
  expect("vloxmsg ${cmd} > /dev/full" 2 "^$" "^vloxmsg: write error: No space left on device\n$")
endforeach()
# A pipe whose reader has gone, with SIGPIPE ignored (so that the write
# fails instead of ending the process): the reader exits at once, the tool
# starts a second later.
foreach(cmd "--list" "6002;${SCRATCH}/large.json")
  execute_process(
    COMMAND sh -c "trap '' PIPE; (sleep 1; \"$@\"; echo \"exit status $?\" >&2) | :" sh
            ${emulator} ${TOOL} ${cmd}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("vloxmsg ${cmd} | (closed)" 0 "^$" "^vloxmsg: write error: Broken pipe\nexit status 2\n$")
endforeach()

# Unreadable input: exit status 2 and the reason.
run(6002 ${SCRATCH}/does_not_exist.json)
expect("missing file" 2 "^$" "cannot open '.*does_not_exist.json': No such file or directory")
run(6002 ${SCRATCH})
expect("directory" 2 "^$" "cannot read '.*': Is a directory")

# --describe: every registered type by number, the first also by name; an
# unknown one.
run(--list)
expect("--list" 0 "^[-0-9]+\t[a-z0-9_]+\t[a-z]+\t[^\t\n]+\n" "^$")
string(REGEX MATCHALL "[^\n]+" rows "${out}")
list(LENGTH rows n_rows)
foreach(row IN LISTS rows)
  string(REPLACE "\t" ";" row "${row}")
  list(GET row 0 type)
  list(GET row 1 name)
  list(GET row 2 family)
  run(--describe ${type})
  expect("--describe ${type}" 0 "^${type} ${name} \\(${family}\\)\n[^ ]" "^$")
  if(NOT described_by_name)
    set(by_number "${out}")
    run(--describe ${name})
    if(NOT out STREQUAL by_number)
      fail("--describe ${name}: not the output of --describe ${type}")
    endif()
    set(described_by_name TRUE)
  endif()
endforeach()
run(--describe 999999)
expect("--describe 999999" 1 "^$" "message type 999999 is not read by this library")

# --schema: by number and by name alike, "all", a type the library does not
# read (exit status 1), a usage error.
run(--schema 6002)
expect("--schema 6002" 0
  "^{\n  \"[$]schema\": \"https://json-schema.org/draft/2020-12/schema\",\n  \"title\": \"6002 weather_info\",\n"
  "^$")
set(by_number "${out}")
run(--schema weather_info)
if(NOT out STREQUAL by_number)
  fail("--schema weather_info: not the output of --schema 6002")
endif()
run(--schema all)
expect("--schema all" 0 "\n  \"[$]defs\": {\n    \"weather_city\": {\n" "^$")
run(--schema 999999)
expect("--schema 999999" 1 "^$" "message type 999999 is not read by this library")
run(--schema)
expect("--schema" 2 "^$" "^usage: ")

# --check: a sample has no findings (exit status 0), a faulty message one
# line each (1), from a file, from "-" and from standard input; a text that
# is not JSON is a finding; unreadable input and usage errors give 2.
run(--check 6002 ${sample})
expect("--check 6002 sample" 0 "^$" "^$")
set(faulty_lines "^sumnumber: number, read as null \\(the library reads a text here\\)\nresult: object, the parse fails with -3 \\(the library reads an array here\\)\n$")
foreach(form "6002;${SCRATCH}/faulty.json" "weather_info;-;INPUT;${SCRATCH}/faulty.json"
             "6002;INPUT;${SCRATCH}/faulty.json")
  run(--check ${form})
  expect("--check ${form}" 1 "${faulty_lines}" "^$")
endforeach()
file(WRITE ${SCRATCH}/not_json.json "{\"result\": [")
run(--check 6002 ${SCRATCH}/not_json.json)
expect("--check of a text that is not JSON" 1 "^\\(root\\): not JSON, the parse fails with -3\n$" "^$")
run(--check 6002 ${SCRATCH}/does_not_exist.json)
expect("--check missing file" 2 "^$" "cannot open '.*does_not_exist.json': No such file or directory")
run(--check 999999 ${sample})
expect("--check 999999" 1 "^$" "message type 999999 is not read by this library")
run(--check no_such_record ${sample})
expect("--check no_such_record" 2 "^$" "unknown message type 'no_such_record'")
run(--check 6002 a.json b.json)
expect("--check TYPE FILE FILE" 2 "^$" "^usage: ")

message(STATUS "vloxmsg: options, names, input, --describe of ${n_rows} types, --schema and --check checked")
