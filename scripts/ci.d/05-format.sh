#!/bin/sh
# CI job: every C and C++ source follows the repository's .clang-format.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh clang-format
status=0
# The public header keeps a layout of its own (its records' columns of
# member comments); every other source follows the file.
for f in $(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
    'tests/*.c' 'examples/*.c' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' | grep -v '/vloxmsg\.h$'); do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || {
        echo "not formatted: $f (run clang-format -i $f)"
        status=1
    }
done
[ $status -eq 0 ] && echo "format: all sources follow .clang-format"
exit $status
