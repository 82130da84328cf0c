#!/bin/sh
# CI job: the API reference. Builds the `docs` target (doxygen with the
# tree's Doxyfile on vloxmsg.h and its front page docs/mainpage.dox), which
# must finish without a single doxygen warning: every function, macro,
# enum, record and field documented, every function's return, no broken
# reference. The front page must have its sections (the calls, ownership,
# threads and output, errors, the records) and link to the calls, the
# result codes, the message types and the records. Then checks that the
# check bites: the same settings on a copy of the header with one
# undocumented field, or with a function's return undocumented, must fail
# and name it.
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

# The front page (docs/mainpage.dox) has its sections and leads to the
# calls, the result codes, the message types, the envelope, a record and
# the list of all records.
links=$(grep -o '<a class="el"[^>]*>[^<]*</a>' "$B/docs/html/index.html" | sed 's/.*">//; s/<.a>$//')
missing=""
for section in calls ownership threads errors records; do
    grep -q "id=\"mainpage_$section\"" "$B/docs/html/index.html" || missing="$missing section:$section"
done
for name in 'vlox_parse_json_msg()' 'vlox_delete_json_msg()' 'vlox_result_text()' vlox_result \
    vlox_msg_type vlox_json_msg weather_info; do
    echo "$links" | grep -qxF "$name" || missing="$missing $name"
done
grep -q 'href="annotated.html"' "$B/docs/html/index.html" || missing="$missing annotated.html"
if [ -n "$missing" ]; then
    echo "docs: the front page index.html lacks:$missing"
    exit 1
fi
echo "docs: the front page has its five sections and links to the calls, codes, types and records"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# expect_doxygen_failure PATTERN WHAT NAMED: doxygen on the header copy in
# $TMP must fail (it was given WHAT) with a line matching PATTERN (which
# names NAMED).
expect_doxygen_failure() {
    if doxygen "$TMP/Doxyfile" >"$TMP/log" 2>&1; then
        cat "$TMP/log"
        echo "docs: doxygen passed $2"
        exit 1
    fi
    grep -q "$1" "$TMP/log" || {
        cat "$TMP/log"
        echo "docs: doxygen failed without naming $3"
        exit 1
    }
}
sed 's/^typedef struct weather_info {$/&\n    int32_t undocumented_field;/' src/vloxmsglib/vloxmsg.h >"$TMP/vloxmsg.h"
grep -q undocumented_field "$TMP/vloxmsg.h"
printf '@INCLUDE = %s/Doxyfile\nINPUT = %s/vloxmsg.h\nOUTPUT_DIRECTORY = %s/out\n' \
    "$PWD" "$TMP" "$TMP" >"$TMP/Doxyfile"
expect_doxygen_failure 'undocumented_field.*is not documented' \
    "a header with an undocumented field" "the undocumented field"
echo "docs: an undocumented field fails the check"

# Every function's return is documented: a copy of the header without the
# @return of vlox_result_text() must fail and name it.
awk '/^ \* @return A NUL-terminated text/ { skip = 1; next }
    skip && /^ \*        / { next } { skip = 0; print }' src/vloxmsglib/vloxmsg.h >"$TMP/vloxmsg.h"
if cmp -s "$TMP/vloxmsg.h" src/vloxmsglib/vloxmsg.h; then
    echo "docs: the header copy still documents the return of vlox_result_text()"
    exit 1
fi
expect_doxygen_failure 'return type of member vlox_result_text is not documented' \
    "a function whose return is not documented" "the function whose return is not documented"
echo "docs: a function without its return documented fails the check"
