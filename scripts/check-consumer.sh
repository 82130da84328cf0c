# Sourced by the CI jobs that build the outside program tests/consumer/
# against an installed library. check_consumer runs the program (COMMAND
# and its arguments, e.g. `env LD_LIBRARY_PATH=... PROGRAM`): it must exit
# 0, print the consumer's own lines as tests/consumer/expected.txt holds
# them, and the library must have printed its dump. A failure prints the
# output and sets fail=1.
check_consumer() { # NAME COMMAND...
    consumer_name=$1
    shift
    consumer_out=$(mktemp)
    consumer_rc=0
    "$@" >"$consumer_out" 2>&1 || consumer_rc=$?
    if [ $consumer_rc -eq 0 ] &&
        grep '^consumer: ' "$consumer_out" | diff -u tests/consumer/expected.txt - &&
        grep -q '^===== dump_weather_info =====$' "$consumer_out"; then
        echo "$consumer_name: ok"
    else
        echo "$consumer_name: FAILED (exit status $consumer_rc); output was:"
        cat "$consumer_out"
        fail=1
    fi
    rm -f "$consumer_out"
}
