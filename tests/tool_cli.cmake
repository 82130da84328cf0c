# The vloxmsg tool as a user runs it: options, type names, standard input,
# "--", the reasons of unreadable input and of failed writes, --describe of
# every registered type, --schema and --check (several files, file names,
# JSON output, the findings of their own). The man page describes the
# options: --help lists the same ones, the tool accepts each, and the
# README names no other.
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
  "^{\n  \"[$]schema\": \"https://json-schema.org/draft/2020-12/schema\",\n  \"[$]id\": \"urn:vloxmsg:${VERSION}:weather_info\",\n  \"[$]anchor\": \"weather_info\",\n  \"title\": \"6002 weather_info\",\n"
  "^$")
set(by_number "${out}")
run(--schema weather_info)
if(NOT out STREQUAL by_number)
  fail("--schema weather_info: not the output of --schema 6002")
endif()
run(--schema all)
expect("--schema all" 0
  "^{\n  \"[$]schema\": [^\n]*\n  \"[$]id\": \"urn:vloxmsg:${VERSION}\",\n.*\n  \"[$]defs\": {\n    \"weather_city\": {\n      \"[$]anchor\": \"weather_city\",\n.*\n  \"not\": {}\n}\n$"
  "^$")
run(--schema 999999)
expect("--schema 999999" 1 "^$" "message type 999999 is not read by this library")
run(--schema)
expect("--schema" 2 "^$" "^usage: ")

# --check: a sample has no findings (exit status 0), a faulty message one
# line each (1), from a file, from "-" and from standard input; a text that
# is not JSON, an empty input, a NUL byte and a type the library does not
# read are findings of their own; unreadable input and usage errors give 2.
run(--check 6002 ${sample})
expect("--check 6002 sample" 0 "^$" "^$")
set(faulty_lines "sumnumber: number, read as null \\(the library reads a text here\\)\nresult: object, the parse fails with -3 \\(the library reads an array here\\)\n")
foreach(form "6002;${SCRATCH}/faulty.json" "weather_info;-;INPUT;${SCRATCH}/faulty.json"
             "6002;INPUT;${SCRATCH}/faulty.json" "--;6002;${SCRATCH}/faulty.json")
  run(--check ${form})
  expect("--check ${form}" 1 "^${faulty_lines}$" "^$")
endforeach()
file(WRITE ${SCRATCH}/not_json.json "{\"result\": [")
run(--check 6002 ${SCRATCH}/not_json.json)
expect("--check of a text that is not JSON" 1 "^\\(root\\): not JSON, the parse fails with -3\n$" "^$")
file(WRITE ${SCRATCH}/blank.json " \n\t")
run(--check 6002 ${SCRATCH}/blank.json)
expect("--check of an empty input" 1 "^\\(root\\): empty input, the parse fails with -3\n$" "^$")
execute_process(COMMAND printf "{\"sumnumber\":\"0\",\"result\":[]}\\000x" OUTPUT_FILE ${SCRATCH}/nul.json)
run(--check 6002 ${SCRATCH}/nul.json)
expect("--check of a text with a NUL byte" 1
  "^\\(root\\): a NUL byte at offset 29, where the library's text ends \\(what follows is not read\\)\n$" "^$")
# A vertical tab and a form feed between tokens: blanks, as for the library.
execute_process(COMMAND printf "{\"Result\":\\v[]\\f}" OUTPUT_FILE ${SCRATCH}/blanks.json)
run(--check 6001 ${SCRATCH}/blanks.json)
expect("--check of a text with a vertical tab and a form feed" 0 "^$" "^$")
run(--check 999999 ${sample})
expect("--check 999999" 1
  "^\\(root\\): message type 999999 is not read by this library, the parse gives -1\n$" "^$")
run(--check 6002 ${SCRATCH}/does_not_exist.json)
expect("--check missing file" 2 "^$" "cannot open '.*does_not_exist.json': No such file or directory")
run(--check no_such_record ${sample})
expect("--check no_such_record" 2 "^$" "unknown message type 'no_such_record'")
run(--check --no-such-option 6002 ${sample})
expect("--check --no-such-option" 2 "^$" "unknown option '--no-such-option'")
run(--check --unread)
expect("--check without TYPE" 2 "^$" "^usage: ")

# Several files: every line after "FILE: "; a file that cannot be read
# gives exit status 2, and the others are still checked.
run(--check 6002 ${sample} ${SCRATCH}/faulty.json ${SCRATCH}/blank.json)
string(REPLACE "\n" "\n${SCRATCH}/faulty.json: " prefixed "${faulty_lines}")
string(REGEX REPLACE "${SCRATCH}/faulty.json: $" "" prefixed "${prefixed}")
expect("--check of three files" 1
  "^${SCRATCH}/faulty.json: ${prefixed}${SCRATCH}/blank.json: \\(root\\): empty input, the parse fails with -3\n$" "^$")
run(--check 6002 ${sample} ${sample})
expect("--check of two clean files" 0 "^$" "^$")
run(--check 6002 ${SCRATCH}/does_not_exist.json ${SCRATCH}/faulty.json)
expect("--check of a missing and a faulty file" 2 "^${SCRATCH}/faulty.json: sumnumber: " "cannot open")

# --unread: the keys that the library does not read, as findings.
file(WRITE ${SCRATCH}/unread.json "{\"sumnumber\":\"0\",\"result\":[],\"extra\":{\"x\":1}}")
run(--check 6002 ${SCRATCH}/unread.json)
expect("--check of a key not read" 0 "^$" "^$")
run(--check --unread 6002 ${SCRATCH}/unread.json)
expect("--check --unread" 1 "^extra: not read \\(the library does not read extra here\\)\n$" "^$")

# --format=json: one object a finding, with every member.
run(--check --format=json 6002 ${SCRATCH}/faulty.json ${SCRATCH}/not_json.json -
    INPUT ${SCRATCH}/faulty.json)
expect("--check --format=json" 1 "^{[^\n]*}\n{[^\n]*}\n{[^\n]*}\n{[^\n]*}\n{[^\n]*}\n$" "^$")
string(REGEX MATCHALL "[^\n]+" objects "${out}")
list(GET objects 0 first)
foreach(pair "file;${SCRATCH}/faulty.json" "path;sumnumber" "kind;other_kind" "sent;2"
             "record;null" "result;-3"
             "message;number, read as null (the library reads a text here)")
  list(GET pair 0 member)
  list(GET pair 1 value)
  string(JSON got ERROR_VARIABLE json_error GET "${first}" ${member})
  if(NOT got STREQUAL value)
    fail("--check --format=json: ${member} is '${got}' (${json_error}), not '${value}'")
  endif()
endforeach()
list(GET objects 2 third)
string(JSON kind GET "${third}" kind)
string(JSON path GET "${third}" path)
string(JSON sent TYPE "${third}" sent)
if(NOT kind STREQUAL "not_json" OR NOT path STREQUAL "" OR NOT sent STREQUAL "NULL")
  fail("--check --format=json of a text that is not JSON: ${third}")
endif()
list(GET objects 4 last)
string(JSON file GET "${last}" file)
if(NOT file STREQUAL "-")
  fail("--check --format=json of standard input: file '${file}'")
endif()

# The options: those the man page describes are those --help lists, and
# the tool accepts each of them; the README names no other.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../tools/vloxmsg.1.in man)
string(REPLACE "\\-" "-" man "${man}")
string(REGEX REPLACE ".*\n[.]SH OPTIONS" "" man_options "${man}")
string(REGEX REPLACE "\n[.]SH EXIT STATUS\n.*" "" man_options "${man_options}")
string(REGEX REPLACE ".*\n[.]SS \"Options of --check\"\n" "" check_section "${man_options}")
string(REGEX REPLACE "\n[.]SS \"Other options\"\n.*" "" check_section "${check_section}")
function(tagged_options text out)
  string(REGEX MATCHALL "\n[.]TP\n[^\n]+" tagged "${text}")
  set(names "")
  foreach(line IN LISTS tagged)
    string(REGEX MATCHALL "(^|[ \"])--?[a-z]*" found "${line}")
    foreach(name IN LISTS found)
      string(REGEX REPLACE "^[ \"]" "" name "${name}")
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
tagged_options("${man_options}" man_names)
tagged_options("${check_section}" man_check_names)
run(--help)
string(REGEX REPLACE ".*\nOptions:\n" "" help_options "${out}")
string(REGEX REPLACE "\n\n.*" "" help_options "${help_options}")
string(REGEX MATCHALL "(^|\n)  +-[^\n]+" help_lines "${help_options}")
set(help_names "")
foreach(line IN LISTS help_lines)
  string(REGEX REPLACE "^\n?  +" "" line "${line}")
  string(REGEX REPLACE "   .*" "" head "${line}")
  string(REGEX MATCHALL "(^|, )--?[a-z]*" found "${head}")
  foreach(name IN LISTS found)
    string(REGEX REPLACE "^, " "" name "${name}")
    list(APPEND help_names "${name}")
  endforeach()
endforeach()
list(SORT help_names)
list(LENGTH man_names n_options)
if(n_options LESS 9 OR NOT man_names STREQUAL help_names)
  fail("the man page describes the options '${man_names}', --help lists '${help_names}'")
endif()
foreach(name IN LISTS man_names)
  list(FIND man_check_names "${name}" of_check)
  if(name STREQUAL "--format")
    set(args --check --format=json 6002 ${sample})
  elseif(NOT of_check EQUAL -1)
    set(args --check ${name} 6002 ${sample})
  elseif(name MATCHES "^--(describe|schema|check)$")
    set(args ${name} 6002 ${sample})
    if(NOT name STREQUAL "--check")
      list(REMOVE_AT args 2)
    endif()
  elseif(name STREQUAL "--")
    set(args -- 6002 ${sample})
  else()
    set(args ${name})
  endif()
  run(${args})
  if(NOT rc EQUAL 0 OR err MATCHES "unknown option")
    fail("vloxmsg ${args}: the option ${name} of the man page is not accepted")
  endif()
endforeach()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../README.md readme)
string(REGEX REPLACE ".*\n## The command-line tool\n" "" readme_tool "${readme}")
string(REGEX REPLACE "\n## .*" "" readme_tool "${readme_tool}")
string(REGEX MATCHALL "--[a-z]+" readme_names "${readme_tool}")
list(REMOVE_DUPLICATES readme_names)
foreach(name IN LISTS readme_names)
  list(FIND man_names "${name}" described)
  if(described EQUAL -1)
    fail("the README's section on the tool names ${name}, which the man page does not describe")
  endif()
endforeach()
if(NOT readme_tool MATCHES "man vloxmsg")
  fail("the README's section on the tool does not point to the man page")
endif()

message(STATUS "vloxmsg: options (${n_options} in the man page and --help), names, input, --describe of ${n_rows} types, --schema and --check checked")
