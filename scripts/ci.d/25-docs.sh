#!/bin/sh
# CI job: the API reference. Builds the `docs` target (doxygen with the
# tree's Doxyfile on vloxmsg.h), which must finish without a single doxygen
# warning: every function, macro, enum, record and field documented, no
# broken reference. Then checks that the check bites: the same settings on
# a copy of the header with one undocumented field must fail and name it.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh doxygen
B=build-docs
cmake -S . -B "$B" -DBUILD_TESTING=OFF -DVLOXMSG_BUILD_TOOLS=OFF >/dev/null
if ! cmake --build "$B" --target docs >"$B/docs.log" 2>&1; then
    cat "$B/docs.log"
    echo "docs: doxygen failed or warned"
    exit 1
fi
if grep -Eiq 'warning|error' "$B/docs.log"; then
    cat "$B/docs.log"
    echo "docs: doxygen warned"
    exit 1
fi
for page in index.html vloxmsg_8h.html structvlox__json__msg.html structweather__info.html; do
    [ -f "$B/docs/html/$page" ] || {
        echo "docs: no $page"
        exit 1
    }
done
echo "docs: no warning; $(ls "$B"/docs/html/struct*.html | wc -l) record pages in $B/docs/html"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
sed 's/^typedef struct weather_info {$/&\n    int32_t undocumented_field;/' src/vloxmsglib/vloxmsg.h >"$TMP/vloxmsg.h"
grep -q undocumented_field "$TMP/vloxmsg.h"
printf '@INCLUDE = %s/Doxyfile\nINPUT = %s/vloxmsg.h\nOUTPUT_DIRECTORY = %s/out\n' \
    "$PWD" "$TMP" "$TMP" >"$TMP/Doxyfile"
if doxygen "$TMP/Doxyfile" >"$TMP/log" 2>&1; then
    cat "$TMP/log"
    echo "docs: doxygen passed a header with an undocumented field"
    exit 1
fi
grep -q 'undocumented_field.*is not documented' "$TMP/log" || {
    cat "$TMP/log"
    echo "docs: doxygen failed without naming the undocumented field"
    exit 1
}
echo "docs: an undocumented field fails the check"
