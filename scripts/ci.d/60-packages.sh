#!/bin/sh
# CI job: the Debian packages, built from debian/ as Debian builds them, then
# checked, tested with autopkgtest, installed side by side and used.
#  1. Installs the build dependencies with apt-get build-dep (natively, and
#     for armhf with the profile cross, the tests included).
#  2. Four builds at once, each with dpkg-buildpackage in a copy of the
#     tree of its own:
#     - amd64 (the build machine's architecture), with the tests: the
#       packages used below;
#     - armhf, cross (-B -Pcross), with the tests, which debian/rules runs
#       under qemu-arm;
#     - amd64 again with nocheck, in another, deeper directory: its packages
#       must be byte for byte those of the first build;
#     - a binNMU (a binary-only changelog entry, version VERSION+b1) for
#       armhf without nocheck, on a PATH without qemu: it must build, say
#       that the tests are skipped and run none, and its Multi-Arch: same
#       packages must share their changelog with the armhf build's.
#  3. debian/rules check-version with the version suffixes that Debian adds
#     (binNMU, stable update, NMU, ~) and with versions that differ.
#  4. dpkg-source -b of this tree, whatever build directories it holds: the
#     source package must hold the tracked files and nothing else.
#  5. lintian (pedantic, info, experimental) on the source and all packages
#     of both architectures: no tag but the ones listed below with reasons.
#  6. The packages' fields (Multi-Arch, dependencies, the shlibs entry, the
#     ldconfig trigger), which files each holds, the links between the
#     documents of libvloxmsg-doc, and large-file support of the armhf tool.
#  7. autopkgtest (debian/tests/) on the source package of step 4 against
#     the built amd64 packages, on this machine (the null server).
#  8. Installs libvloxmsg1 and libvloxmsg-dev of both architectures, the
#     amd64 vloxmsg-tools and libvloxmsg-doc with apt-get; the native tool
#     must run and apt-get check must pass.
#  9. Builds tests/consumer against the installed files, natively and with
#     the armhf cross compiler against /usr/lib/arm-linux-gnueabihf: with
#     pkg-config, with find_package and statically linked (libvloxmsg.a with
#     what pkg-config --static names, with YAJL's libyajl_s.a, and with
#     YAJL's shared library); runs the native programs directly and the
#     armhf ones under qemu-arm, the library found by the loader without
#     LD_LIBRARY_PATH.
# 10. Runs the installed tool (--version, --describe of every registered
#     type, every sample) and the armhf tool from its package under qemu-arm.
# At the end it purges what it installed after step 1 (the vloxmsg packages
# and whatever apt-get or autopkgtest pulled in for them), and only that:
# packages that were installed before stay installed, and one that the job
# replaced by its own build of another version is named. The tools and
# build dependencies that step 1 sets up stay, as every job's setup does.
#   JOBS: parallel build jobs (default: the number of processors)
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh dpkg-dev debhelper lintian autopkgtest
sh scripts/setup-cross.sh
JOBS=${JOBS:-$(nproc)}
VERSION=$(sed -n 's/^#define VLOXMSG_VERSION "\(.*\)"$/\1/p' src/vloxmsglib/vloxmsg.h)
NATIVE=$(dpkg --print-architecture)
TREE=$PWD
TMP=$(mktemp -d)
PACKAGES="vloxmsg-tools libvloxmsg-doc libvloxmsg-dev:$NATIVE libvloxmsg-dev:armhf libvloxmsg1:$NATIVE libvloxmsg1:armhf"
installed() {
    dpkg-query -W -f='${db:Status-Status} ${binary:Package} ${Version}\n' | sed -n 's/^installed //p' |
        LC_ALL=C sort
}
cleanup() {
    if [ -f "$TMP/installed-before" ]; then
        installed >"$TMP/installed-after"
        cut -d' ' -f1 "$TMP/installed-before" >"$TMP/names-before"
        cut -d' ' -f1 "$TMP/installed-after" >"$TMP/names-after"
        # Installed now and not before: the job's own.
        added=$(LC_ALL=C comm -13 "$TMP/names-before" "$TMP/names-after" | tr '\n' ' ')
        if [ -n "$added" ]; then
            # shellcheck disable=SC2086 # one word per package
            dpkg --purge $added >"$TMP/purge.log" 2>&1 || cat "$TMP/purge.log"
            echo "=== purged what the job installed: $added"
        fi
        # Installed before, now of another version: replaced by the job.
        LC_ALL=C join "$TMP/installed-before" "$TMP/installed-after" | awk '$2 != $3 {
            print "=== " $1 " was installed before at " $2 "; the job replaced it with its build " $3 }'
    fi
    rm -rf "$TMP"
}
trap cleanup EXIT
fail=0
problem() {
    echo "  FAILED: $*"
    fail=1
}
. scripts/check-consumer.sh
export DEBIAN_FRONTEND=noninteractive

echo "=== build dependencies (apt-get build-dep)"
build_dep() {
    apt-get build-dep -y -qq "$@" ./ >"$TMP/build-dep.log" 2>&1 ||
        { apt-get update -qq && apt-get build-dep -y -qq "$@" ./ >"$TMP/build-dep.log" 2>&1; } || {
        cat "$TMP/build-dep.log"
        exit 1
    }
}
build_dep
build_dep -a armhf -P cross
installed >"$TMP/installed-before"

echo "=== dpkg-buildpackage: $NATIVE, armhf, $NATIVE elsewhere (nocheck), an armhf binNMU without qemu"
# Each build in a copy of the tree of its own (the packages land beside it).
copy_tree() { # DIR
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$1"
}
ELSEWHERE=$TMP/elsewhere/a/longer/path
BINNMU=$TMP/binnmu
copy_tree "$TMP/$NATIVE/src"
copy_tree "$TMP/armhf/src"
copy_tree "$ELSEWHERE/src"
copy_tree "$BINNMU/src"
# The binNMU: a binary-only entry on top of the changelog, as a build daemon
# writes it, a day after the release entry.
released=$(dpkg-parsechangelog -l debian/changelog -STimestamp)
{
    printf 'vloxmsg (%s+b1) unstable; urgency=medium, binary-only=yes\n\n' "$VERSION"
    printf '  * Binary-only non-maintainer upload for armhf; no source changes.\n\n'
    printf ' -- vloxmsg CI <vloxmsg@example.org>  %s\n\n' "$(date -u -R -d "@$((released + 86400))")"
    cat debian/changelog
} >"$BINNMU/src/debian/changelog"
sh scripts/path-without-qemu.sh "$TMP/noqemu-bin"
start=$(date +%s)
(cd "$TMP/$NATIVE/src" && dpkg-buildpackage -us -uc -b -j"$JOBS" >"$TMP/$NATIVE.log" 2>&1) &
native_pid=$!
(cd "$TMP/armhf/src" && dpkg-buildpackage -us -uc -B -aarmhf -Pcross -j"$JOBS" >"$TMP/armhf.log" 2>&1) &
armhf_pid=$!
(cd "$ELSEWHERE/src" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -j"$JOBS" \
    >"$TMP/elsewhere.log" 2>&1) &
elsewhere_pid=$!
binnmu_rc=0
(cd "$BINNMU/src" && PATH=$TMP/noqemu-bin dpkg-buildpackage -us -uc -B -aarmhf -Pcross -j"$JOBS" \
    >"$TMP/binnmu.log" 2>&1) || binnmu_rc=$?
native_rc=0 armhf_rc=0 elsewhere_rc=0
wait $native_pid || native_rc=$?
wait $armhf_pid || armhf_rc=$?
wait $elsewhere_pid || elsewhere_rc=$?
for build in "$NATIVE:$native_rc" "armhf:$armhf_rc" "elsewhere:$elsewhere_rc" "binnmu:$binnmu_rc"; do
    name=${build%:*} rc=${build#*:}
    if [ "$rc" -ne 0 ]; then
        tail -n 80 "$TMP/$name.log"
        echo "dpkg-buildpackage ($name) failed (exit status $rc)"
        exit 1
    fi
done
echo "  all four built in $(($(date +%s) - start)) s"
echo "  $NATIVE: $(grep -E '^[0-9]+% tests passed' "$TMP/$NATIVE.log" || echo 'NO TESTS RAN')"
echo "  armhf under qemu-arm: $(grep -E '^[0-9]+% tests passed' "$TMP/armhf.log" || echo 'NO TESTS RAN')"
grep -q '^100% tests passed' "$TMP/$NATIVE.log" || problem "the $NATIVE build ran no tests"
grep -q '^100% tests passed' "$TMP/armhf.log" || problem "the armhf cross build ran no tests under qemu-arm"
grep -q 'qemu-arm' "$TMP/armhf.log" || problem "the armhf cross build did not use qemu-arm"
if grep -q 'tests passed' "$TMP/elsewhere.log"; then
    problem "the build with nocheck ran tests"
fi
skipped=$(grep '^debian/rules: tests skipped: ' "$TMP/binnmu.log" || true)
echo "  binNMU $VERSION+b1 (armhf, no qemu on PATH): ${skipped:-no line about the tests}"
[ -n "$skipped" ] || problem "the cross build without an emulator does not say that the tests are skipped"
if grep -q 'tests passed' "$TMP/binnmu.log"; then
    problem "the cross build without an emulator ran tests"
fi

echo "=== the same packages from another build directory"
same=0
for deb in "$TMP/$NATIVE"/*.deb; do
    other=$ELSEWHERE/${deb##*/}
    if [ ! -f "$other" ]; then
        problem "the build in $ELSEWHERE made no ${deb##*/}"
    elif cmp -s "$deb" "$other"; then
        same=$((same + 1))
    else
        problem "${deb##*/} differs when built in $ELSEWHERE/src"
    fi
done
echo "  $same packages byte-identical from $TMP/$NATIVE/src and $ELSEWHERE/src"

echo "=== the binNMU"
for pkg in libvloxmsg1 libvloxmsg-dev vloxmsg-tools; do
    deb=$BINNMU/${pkg}_${VERSION}+b1_armhf.deb
    [ -f "$deb" ] || {
        problem "the binNMU made no ${deb##*/}"
        continue
    }
    [ "$(dpkg-deb -f "$deb" Version)" = "$VERSION+b1" ] || problem "${deb##*/} has version $(dpkg-deb -f "$deb" Version)"
done
dpkg-deb -f "$BINNMU/libvloxmsg-dev_${VERSION}+b1_armhf.deb" Depends | grep -q "libvloxmsg1 (= $VERSION+b1)" ||
    problem "the binNMU's libvloxmsg-dev does not depend on its own libvloxmsg1"
# Multi-Arch: same packages of a binNMU and of the plain build must be
# co-installable: the binary-only entry goes to a changelog of its own.
for pkg in libvloxmsg1 libvloxmsg-dev; do
    a=$(dpkg-deb --fsys-tarfile "$TMP/armhf/${pkg}_${VERSION}_armhf.deb" | tar -xOf - "./usr/share/doc/$pkg/changelog.gz" | md5sum)
    b=$(dpkg-deb --fsys-tarfile "$BINNMU/${pkg}_${VERSION}+b1_armhf.deb" | tar -xOf - "./usr/share/doc/$pkg/changelog.gz" | md5sum)
    [ "$a" = "$b" ] || problem "the binNMU's $pkg has another changelog.gz than the build without it"
done
echo "  binNMU packages: $(cd "$BINNMU" && ls ./*.deb | sed 's|./||' | tr '\n' ' ')"

echo "=== debian/rules check-version"
for v in "$VERSION" "$VERSION+b1" "$VERSION-1" "$VERSION-1+b2" "$VERSION+deb12u1" "$VERSION+deb12u1+b1" \
    "$VERSION+nmu1" "$VERSION~rc1" "1:$VERSION-2~bpo12+1"; do
    make -s -f debian/rules check-version DEB_VERSION="$v" >"$TMP/check-version.log" 2>&1 ||
        problem "debian/rules rejects the changelog version $v: $(cat "$TMP/check-version.log")"
done
for v in "$VERSION.1" "$VERSION+x1" "${VERSION%.*}" "9$VERSION"; do
    if make -s -f debian/rules check-version DEB_VERSION="$v" >"$TMP/check-version.log" 2>&1; then
        problem "debian/rules accepts the changelog version $v for $VERSION"
    fi
done
echo "  accepted: $VERSION with +bN, -R, +debNuN, +nmuN, ~...; rejected: other versions"

echo "=== dpkg-source -b of this tree"
mkdir -p "$TMP/source"
(cd "$TMP/source" && dpkg-source -b "$TREE" >"$TMP/source.log" 2>&1) || {
    cat "$TMP/source.log"
    exit 1
}
DSC=$TMP/source/vloxmsg_$VERSION.dsc
tarball=$TMP/source/vloxmsg_$VERSION.tar.xz
tar -tJf "$tarball" | grep -v '/$' | cut -d/ -f2- | sort >"$TMP/source.files"
# dpkg-source's own defaults leave out .gitignore.
git ls-files | grep -vx '.gitignore' | sort >"$TMP/tracked.files"
if cmp -s "$TMP/source.files" "$TMP/tracked.files"; then
    echo "  ${tarball##*/}: $(wc -c <"$tarball") bytes, the $(wc -l <"$TMP/tracked.files") tracked files and nothing else"
    echo "  (this tree holds: $(ls -d build* obj-* 2>/dev/null | tr '\n' ' '))"
else
    diff "$TMP/tracked.files" "$TMP/source.files" | head -n 20
    problem "the source package does not hold exactly the tracked files"
fi

echo "=== lintian (pedantic, info, experimental)"
# The tags that stay, and why:
#  no-symbols-control-file: a shlibs entry of the minor version on purpose
#  (docs/packaging.md).
allowed='^I: libvloxmsg1: no-symbols-control-file usr/lib/[a-z0-9_-]*/libvloxmsg\.so\.1\.0\.0$'
# lintian leaves directories in TMPDIR: the job's own, removed at the end.
mkdir -p "$TMP/lintian-tmp"
TMPDIR=$TMP/lintian-tmp lintian --pedantic --display-info --display-experimental "$DSC" \
    "$TMP/$NATIVE"/*.changes "$TMP/armhf"/*.changes >"$TMP/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$TMP/lintian.log" | sed 's/^/  /'
other=$(grep -v '^running with root privileges' "$TMP/lintian.log" | grep -Ev "$allowed" || true)
if [ -n "$other" ]; then
    problem "lintian reports tags beyond the known one"
else
    echo "  lintian: no tag but no-symbols-control-file on the source and $(ls "$TMP/$NATIVE"/*.deb "$TMP/armhf"/*.deb | wc -l) packages"
fi

echo "=== fields and contents"
contents() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | grep -v '^./usr/share/doc/' | sort | tr '\n' ' '; }
for arch in "$NATIVE" armhf; do
    triple=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
    lib=$TMP/$arch/libvloxmsg1_${VERSION}_$arch.deb
    dev=$TMP/$arch/libvloxmsg-dev_${VERSION}_$arch.deb
    tools=$TMP/$arch/vloxmsg-tools_${VERSION}_$arch.deb
    for deb in "$lib" "$dev" "$tools"; do
        [ -f "$deb" ] || {
            echo "no package $deb"
            exit 1
        }
        echo "  ${deb##*/}: Multi-Arch: $(dpkg-deb -f "$deb" Multi-Arch); Depends: $(dpkg-deb -f "$deb" Depends)"
        [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || problem "$deb is not for $arch"
        for f in changelog.gz copyright; do
            dpkg-deb -c "$deb" | grep -q "/usr/share/doc/$(dpkg-deb -f "$deb" Package)/$f\$" ||
                problem "${deb##*/} has no $f"
        done
    done
    for deb in "$lib" "$dev"; do
        [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] || problem "${deb##*/} is not Multi-Arch: same"
    done
    dpkg-deb -f "$lib" Depends | grep -q 'libyajl2' || problem "libvloxmsg1 does not depend on libyajl2"
    for deb in "$dev" "$tools"; do
        dpkg-deb -f "$deb" Depends | grep -q "libvloxmsg1 (= $VERSION)" ||
            problem "${deb##*/} does not depend on libvloxmsg1 (= $VERSION)"
    done
    ctl=$TMP/ctl-$arch
    dpkg-deb -e "$lib" "$ctl"
    minor_base=$(echo "$VERSION" | cut -d. -f1,2).0
    grep -qx "libvloxmsg 1 libvloxmsg1 (>= $minor_base)" "$ctl/shlibs" ||
        problem "libvloxmsg1's shlibs is not 'libvloxmsg 1 libvloxmsg1 (>= $minor_base)': $(cat "$ctl/shlibs")"
    grep -qx 'activate-noawait ldconfig' "$ctl/triggers" || problem "libvloxmsg1 has no ldconfig trigger"
    if ls "$ctl"/postinst "$ctl"/postrm >/dev/null 2>&1; then
        problem "libvloxmsg1 has maintainer scripts: $(ls "$ctl")"
    fi
    want_lib="./usr/lib/$triple/libvloxmsg.so.1 ./usr/lib/$triple/libvloxmsg.so.1.0.0 ./usr/share/lintian/overrides/libvloxmsg1 "
    want_dev="./usr/include/vloxmsg.h ./usr/lib/$triple/cmake/vloxmsg/vloxmsgConfig.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgConfigVersion.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgTargets-none.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgTargets.cmake ./usr/lib/$triple/libvloxmsg.a \
./usr/lib/$triple/libvloxmsg.so ./usr/lib/$triple/pkgconfig/vloxmsg.pc "
    want_tools="./usr/bin/vloxmsg ./usr/share/man/man1/vloxmsg.1.gz "
    [ "$(contents "$lib")" = "$want_lib" ] || problem "libvloxmsg1 ($arch) holds: $(contents "$lib")"
    [ "$(contents "$dev")" = "$want_dev" ] || problem "libvloxmsg-dev ($arch) holds: $(contents "$dev")"
    [ "$(contents "$tools")" = "$want_tools" ] || problem "vloxmsg-tools ($arch) holds: $(contents "$tools")"
    pc=$(dpkg-deb --fsys-tarfile "$dev" | tar -xOf - "./usr/lib/$triple/pkgconfig/vloxmsg.pc")
    echo "$pc" | grep -qx 'Requires.private: yajl' || problem "vloxmsg.pc ($arch) does not require YAJL privately"
done
# Large-file support in the armhf tool: no call of glibc whose 64-bit
# file offset variant (NAME64) exists.
dpkg-deb -x "$TMP/armhf/vloxmsg-tools_${VERSION}_armhf.deb" "$TMP/tools-armhf"
arm-linux-gnueabihf-nm -D --defined-only /lib/arm-linux-gnueabihf/libc.so.6 | awk '{print $3}' |
    sed 's/@.*//' | sort -u >"$TMP/libc-armhf.syms"
arm-linux-gnueabihf-nm -D --undefined-only "$TMP/tools-armhf/usr/bin/vloxmsg" | awk '{print $2}' |
    sed 's/@.*//' | sort -u >"$TMP/tool-armhf.syms"
non_lfs=$(sed 's/$/64/' "$TMP/tool-armhf.syms" | sort | comm -12 - "$TMP/libc-armhf.syms" | sed 's/64$//' | tr '\n' ' ')
if [ -n "$non_lfs" ]; then
    problem "the armhf tool calls glibc without large-file support: $non_lfs"
else
    echo "  armhf vloxmsg: large-file support ($(grep '64$' "$TMP/tool-armhf.syms" | tr '\n' ' '))"
fi
# libvloxmsg-doc: the reference, the documents and the examples, where the
# links between them hold.
doc=$TMP/$NATIVE/libvloxmsg-doc_${VERSION}_all.deb
[ "$(dpkg-deb -f "$doc" Architecture)" = all ] || problem "libvloxmsg-doc is not Architecture: all"
dpkg-deb -x "$doc" "$TMP/doc"
D=$TMP/doc/usr/share/doc/libvloxmsg-dev
for f in html/index.html html/vloxmsg_8h.html html/annotated.html html/structweather__info.html \
    README.md CHANGELOG.md SECURITY.md $(git ls-files docs/*.md examples); do
    [ -f "$D/$f" ] || problem "libvloxmsg-doc has no $D/$f"
done
grep -q 'id="mainpage_calls"' "$D/html/index.html" || problem "the reference's index.html is not its front page"
dpkg-deb -c "$doc" | grep -q '/usr/share/doc-base/libvloxmsg-doc' || problem "libvloxmsg-doc registers no doc-base document"
broken=""
for md in "$D/README.md" "$D"/docs/*.md; do
    for link in $(grep -o '](\([^)#]*\)[)#]' "$md" | sed 's/^](//; s/.$//' | grep -v '^[a-z]*:'); do
        [ -e "$(dirname "$md")/$link" ] || broken="$broken ${md#"$D"/}:$link"
    done
done
if [ -n "$broken" ]; then
    problem "links of the installed documents lead nowhere:$broken"
else
    echo "  libvloxmsg-doc: $(dpkg-deb -c "$doc" | grep -c '/html/.*\.html$') HTML pages, README, docs and $(ls "$D/examples" | wc -l) examples, every link between them holds"
fi

echo "=== autopkgtest (debian/tests) against the $NATIVE packages"
rc=0
autopkgtest -B --output-dir="$TMP/autopkgtest" --summary-file="$TMP/autopkgtest.summary" \
    "$TMP/$NATIVE/libvloxmsg1_${VERSION}_$NATIVE.deb" "$TMP/$NATIVE/libvloxmsg-dev_${VERSION}_$NATIVE.deb" \
    "$TMP/$NATIVE/vloxmsg-tools_${VERSION}_$NATIVE.deb" "$DSC" -- null >"$TMP/autopkgtest.log" 2>&1 || rc=$?
sed 's/^/  /' "$TMP/autopkgtest.summary" 2>/dev/null || true
tests=$(sed -n 's/^Tests: //p' debian/tests/control | tr ' ' '\n' | grep -c .)
passed=$(grep -c ' PASS$' "$TMP/autopkgtest.summary" 2>/dev/null || true)
if [ "$rc" -ne 0 ] || [ "$passed" -ne "$tests" ]; then
    tail -n 60 "$TMP/autopkgtest.log"
    problem "autopkgtest: exit status $rc, $passed of $tests tests passed"
else
    echo "  autopkgtest: $passed of $tests tests passed"
fi

echo "=== installed side by side"
# shellcheck disable=SC2086 # one word per package
if ! apt-get install -y -qq --no-install-recommends \
    "$TMP/$NATIVE/libvloxmsg1_${VERSION}_$NATIVE.deb" "$TMP/armhf/libvloxmsg1_${VERSION}_armhf.deb" \
    "$TMP/$NATIVE/libvloxmsg-dev_${VERSION}_$NATIVE.deb" "$TMP/armhf/libvloxmsg-dev_${VERSION}_armhf.deb" \
    "$TMP/$NATIVE/vloxmsg-tools_${VERSION}_$NATIVE.deb" "$doc" >"$TMP/install.log" 2>&1; then
    cat "$TMP/install.log"
    echo "the packages do not install side by side"
    exit 1
fi
# shellcheck disable=SC2086 # one word per package
echo "  $(dpkg-query -W -f='${Package}:${Architecture} ${Version} ${db:Status-Status}, ' $PACKAGES)"
apt-get check -qq >"$TMP/check.log" 2>&1 || {
    cat "$TMP/check.log"
    problem "apt-get check"
}
out=$(vloxmsg --version 2>&1) || true
[ "$out" = "vloxmsg $VERSION" ] || problem "the installed vloxmsg --version printed: $out"
[ -f /usr/share/doc/libvloxmsg-dev/html/index.html ] || problem "the installed reference has no index.html"

echo "=== consumers against the installed packages"
run_native() { "$@"; }
run_armhf() { qemu-arm -L / "$@"; }
# build_consumer NAME OUT CHECK CC_ARGS...: builds tests/consumer/consumer.c
# with $cc and CC_ARGS into OUT, runs CHECK OUT on what it loads, then runs
# it with $run.
build_consumer() {
    name=$1 out=$2 check=$3
    shift 3
    if $cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c "$@" \
        -o "$out" 2>"$TMP/cc.log"; then
        $check "$out"
        check_consumer "    consumer ($name)" $run "$out"
    else
        problem "consumer ($name) does not build:"
        cat "$TMP/cc.log"
    fi
}
loads_shared_library() {
    readelf -d "$1" | grep -q 'Shared library: \[libvloxmsg\.so\.1\]' ||
        problem "the pkg-config consumer does not load libvloxmsg.so.1"
}
loads_no_libvloxmsg() {
    if readelf -d "$1" | grep -q 'libvloxmsg'; then
        problem "the consumer linked with libvloxmsg.a and pkg-config --static loads a shared libvloxmsg"
    fi
}
loads_neither() {
    if readelf -d "$1" | grep -Eq 'libvloxmsg|libyajl'; then
        problem "the static consumer loads a shared libvloxmsg or YAJL"
    fi
}
loads_yajl_only() {
    needed=$(readelf -d "$1" | grep -o 'Shared library: \[lib[a-z]*' |
        sed 's/.*\[//' | sort | tr '\n' ' ')
    case $needed in
    *libvloxmsg*) problem "the consumer linked with libvloxmsg.a loads a shared libvloxmsg" ;;
    *libyajl*) ;;
    *) problem "the consumer linked with -lyajl does not load YAJL: $needed" ;;
    esac
}
for arch in "$NATIVE" armhf; do
    triple=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
    if [ "$arch" = "$NATIVE" ]; then
        cc=cc pkg_config=pkg-config run=run_native cmake_args=""
    else
        cc=$triple-gcc pkg_config=$triple-pkg-config run=run_armhf
        cmake_args="-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake"
    fi
    echo "  $arch:"
    flags=$($pkg_config --cflags --libs vloxmsg)
    echo "    $pkg_config --cflags --libs vloxmsg: $flags"
    case " $flags " in
    *" -lvloxmsg "*) ;;
    *) problem "$pkg_config gives no -lvloxmsg" ;;
    esac
    # shellcheck disable=SC2086 # the flags are words
    build_consumer pkg-config "$TMP/consumer-pc-$arch" loads_shared_library $flags
    # shellcheck disable=SC2086 # no arguments or one
    if { cmake -S tests/consumer -B "$TMP/consumer-cmake-$arch" $cmake_args &&
        cmake --build "$TMP/consumer-cmake-$arch"; } >"$TMP/cmake.log" 2>&1; then
        found=$(sed -n 's/^vloxmsg_DIR:PATH=//p' "$TMP/consumer-cmake-$arch/CMakeCache.txt")
        [ "$found" = "/usr/lib/$triple/cmake/vloxmsg" ] || problem "find_package found $found"
        check_consumer "    consumer (find_package)" $run "$TMP/consumer-cmake-$arch/consumer"
    else
        problem "consumer (find_package) does not build:"
        cat "$TMP/cmake.log"
    fi
    # Static: libvloxmsg.a and what pkg-config --static names after it
    # (Requires.private: yajl; Debian's static YAJL is libyajl_s.a, so
    # -lyajl links its shared library).
    static_libs=$($pkg_config --static --libs vloxmsg)
    echo "    $pkg_config --static --libs vloxmsg: $static_libs"
    # shellcheck disable=SC2046,SC2086 # the flags are words
    build_consumer "static, pkg-config --static" "$TMP/consumer-static-pc-$arch" \
        loads_no_libvloxmsg $($pkg_config --cflags vloxmsg) -Wl,--as-needed -l:libvloxmsg.a \
        $static_libs
    # Static: libvloxmsg.a and YAJL's static library (libyajl_s.a on Debian).
    # shellcheck disable=SC2046 # the flags are words
    build_consumer static "$TMP/consumer-static-$arch" loads_neither \
        $($pkg_config --cflags vloxmsg) -l:libvloxmsg.a -l:libyajl_s.a
    # Static libvloxmsg.a with YAJL's shared library.
    # shellcheck disable=SC2046 # the flags are words
    build_consumer "static, shared YAJL" "$TMP/consumer-static-yajl-$arch" loads_yajl_only \
        $($pkg_config --cflags vloxmsg) -l:libvloxmsg.a -lyajl
done

echo "=== the tools"
check_tool() { # ARCH RUN TOOL
    arch=$1 run=$2 tool=$3
    out=$($run "$tool" --version 2>&1) || true
    [ "$out" = "vloxmsg $VERSION" ] || problem "$arch: vloxmsg --version printed: $out"
    described=0
    for type in $($run "$tool" --list | cut -f1); do
        if $run "$tool" --describe "$type" >"$TMP/describe.out" 2>&1 &&
            head -n 1 "$TMP/describe.out" | grep -q "^$type " &&
            [ "$(wc -l <"$TMP/describe.out")" -gt 1 ]; then
            described=$((described + 1))
        else
            problem "$arch: vloxmsg --describe $type:"
            cat "$TMP/describe.out"
        fi
    done
    parsed=0
    for f in examples/*.json; do
        type=$(basename "$f" | cut -d_ -f1)
        last=$($run "$tool" "$type" "$f" | tail -n 1)
        if [ "$last" = "result: 0 (success)" ]; then
            parsed=$((parsed + 1))
        else
            problem "$arch: vloxmsg $type $f: $last"
        fi
    done
    echo "  $arch: --describe of $described types, $parsed samples parsed"
}
check_tool "$NATIVE" run_native /usr/bin/vloxmsg
# The armhf tool from its package, with the installed armhf library.
check_tool armhf run_armhf "$TMP/tools-armhf/usr/bin/vloxmsg"

[ $fail -eq 0 ] && echo "packages: all passed"
exit $fail
