#!/bin/sh
# CI job: the Debian packages, built from debian/ as Debian builds them, for
# amd64 natively (with the tests) and for armhf as a cross build, then
# installed side by side and used.
#  1. Installs the build dependencies with apt-get build-dep (natively, and
#     for armhf with the profiles cross,nocheck) and builds both with
#     dpkg-buildpackage, each in a copy of the tree of its own, at once.
#  2. lintian on the six packages: no error, no warning.
#  3. The packages' fields (Multi-Arch, dependencies, the shlibs entry, the
#     ldconfig trigger) and which files each holds.
#  4. Installs libvloxmsg1 and libvloxmsg-dev of both architectures and the
#     amd64 vloxmsg-tools into this system with apt-get; the native tool
#     must still run and apt-get check must pass.
#  5. Builds tests/consumer against the installed files, natively and with
#     the armhf cross compiler against /usr/lib/arm-linux-gnueabihf: with
#     pkg-config, with find_package and statically linked (libvloxmsg.a with
#     YAJL's libyajl_s.a, and with YAJL's shared library); runs the native
#     programs directly and the armhf ones under qemu-arm, the library found
#     by the loader without LD_LIBRARY_PATH.
#  6. Runs the installed tool (--version, --describe of every registered
#     type, every sample) and the armhf tool from its package under qemu-arm.
# The packages are purged again at the end.
#   JOBS: parallel build jobs (default: the number of processors)
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh dpkg-dev debhelper lintian
sh scripts/setup-cross.sh
JOBS=${JOBS:-$(nproc)}
VERSION=$(sed -n 's/^#define VLOXMSG_VERSION "\(.*\)"$/\1/p' src/vloxmsglib/vloxmsg.h)
NATIVE=$(dpkg --print-architecture)
TMP=$(mktemp -d)
PACKAGES="vloxmsg-tools libvloxmsg-dev:$NATIVE libvloxmsg-dev:armhf libvloxmsg1:$NATIVE libvloxmsg1:armhf"
cleanup() {
    # shellcheck disable=SC2086 # one word per package
    dpkg --purge $PACKAGES >/dev/null 2>&1 || true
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
build_dep -a armhf -P cross,nocheck

echo "=== dpkg-buildpackage: $NATIVE with the tests, armhf with cross,nocheck"
# Each build in a copy of the tree of its own (the packages land beside it).
for arch in "$NATIVE" armhf; do
    mkdir -p "$TMP/$arch/src"
    git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - |
        tar -xf - -C "$TMP/$arch/src"
done
start=$(date +%s)
(cd "$TMP/$NATIVE/src" && dpkg-buildpackage -us -uc -b -j"$JOBS" >"$TMP/$NATIVE.log" 2>&1) &
native_pid=$!
armhf_rc=0
(cd "$TMP/armhf/src" && dpkg-buildpackage -us -uc -b -aarmhf -Pcross,nocheck -j"$JOBS" \
    >"$TMP/armhf.log" 2>&1) || armhf_rc=$?
native_rc=0
wait $native_pid || native_rc=$?
for build in "$NATIVE:$native_rc" "armhf:$armhf_rc"; do
    arch=${build%:*} rc=${build#*:}
    if [ "$rc" -ne 0 ]; then
        tail -n 80 "$TMP/$arch.log"
        echo "dpkg-buildpackage for $arch failed (exit status $rc)"
        exit 1
    fi
done
echo "  both built in $(($(date +%s) - start)) s; $(grep -E '^[0-9]+% tests passed' "$TMP/$NATIVE.log")"
if grep -q 'tests passed' "$TMP/armhf.log"; then
    problem "the armhf build ran tests although nocheck was given"
fi

debs=""
for arch in "$NATIVE" armhf; do
    for pkg in libvloxmsg1 libvloxmsg-dev vloxmsg-tools; do
        deb=$TMP/$arch/${pkg}_${VERSION}_$arch.deb
        [ -f "$deb" ] || {
            echo "no package $deb"
            exit 1
        }
        debs="$debs $deb"
    done
done

echo "=== lintian"
# shellcheck disable=SC2086 # one word per package
lintian --display-info $debs >"$TMP/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$TMP/lintian.log" | sed 's/^/  /'
if grep -Eq '^[EW]: ' "$TMP/lintian.log"; then
    problem "lintian reports errors or warnings"
else
    echo "  lintian: no error, no warning on $(echo $debs | wc -w) packages"
fi

echo "=== fields and contents"
contents() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | grep -v '^./usr/share/doc/' | sort | tr '\n' ' '; }
for arch in "$NATIVE" armhf; do
    triple=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
    lib=$TMP/$arch/libvloxmsg1_${VERSION}_$arch.deb
    dev=$TMP/$arch/libvloxmsg-dev_${VERSION}_$arch.deb
    tools=$TMP/$arch/vloxmsg-tools_${VERSION}_$arch.deb
    for deb in "$lib" "$dev" "$tools"; do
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
    want_lib="./usr/lib/$triple/libvloxmsg.so.1 ./usr/lib/$triple/libvloxmsg.so.1.0.0 "
    want_dev="./usr/include/vloxmsg.h ./usr/lib/$triple/cmake/vloxmsg/vloxmsgConfig.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgConfigVersion.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgTargets-none.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgTargets.cmake ./usr/lib/$triple/libvloxmsg.a \
./usr/lib/$triple/libvloxmsg.so ./usr/lib/$triple/pkgconfig/vloxmsg.pc "
    want_tools="./usr/bin/vloxmsg ./usr/share/man/man1/vloxmsg.1.gz "
    [ "$(contents "$lib")" = "$want_lib" ] || problem "libvloxmsg1 ($arch) holds: $(contents "$lib")"
    [ "$(contents "$dev")" = "$want_dev" ] || problem "libvloxmsg-dev ($arch) holds: $(contents "$dev")"
    [ "$(contents "$tools")" = "$want_tools" ] || problem "vloxmsg-tools ($arch) holds: $(contents "$tools")"
done

echo "=== installed side by side"
# shellcheck disable=SC2086 # one word per package
if ! apt-get install -y -qq --no-install-recommends \
    "$TMP/$NATIVE/libvloxmsg1_${VERSION}_$NATIVE.deb" "$TMP/armhf/libvloxmsg1_${VERSION}_armhf.deb" \
    "$TMP/$NATIVE/libvloxmsg-dev_${VERSION}_$NATIVE.deb" "$TMP/armhf/libvloxmsg-dev_${VERSION}_armhf.deb" \
    "$TMP/$NATIVE/vloxmsg-tools_${VERSION}_$NATIVE.deb" >"$TMP/install.log" 2>&1; then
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

echo "=== consumers against the installed packages"
run_native() { "$@"; }
run_armhf() { qemu-arm -L / "$@"; }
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
    if $cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c $flags \
        -o "$TMP/consumer-pc-$arch" 2>"$TMP/cc.log"; then
        readelf -d "$TMP/consumer-pc-$arch" | grep -q 'Shared library: \[libvloxmsg\.so\.1\]' ||
            problem "the pkg-config consumer does not load libvloxmsg.so.1"
        check_consumer "    consumer (pkg-config)" $run "$TMP/consumer-pc-$arch"
    else
        problem "consumer (pkg-config) does not build:"
        cat "$TMP/cc.log"
    fi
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
    # Static: libvloxmsg.a and YAJL's static library (libyajl_s.a on Debian).
    # shellcheck disable=SC2046 # the flags are words
    if $cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c \
        $($pkg_config --cflags vloxmsg) -l:libvloxmsg.a -l:libyajl_s.a \
        -o "$TMP/consumer-static-$arch" 2>"$TMP/cc.log"; then
        if readelf -d "$TMP/consumer-static-$arch" | grep -Eq 'libvloxmsg|libyajl'; then
            problem "the static consumer loads a shared libvloxmsg or YAJL"
        fi
        check_consumer "    consumer (static)" $run "$TMP/consumer-static-$arch"
    else
        problem "consumer (static) does not build:"
        cat "$TMP/cc.log"
    fi
    # Static libvloxmsg.a with YAJL's shared library.
    # shellcheck disable=SC2046 # the flags are words
    if $cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c \
        $($pkg_config --cflags vloxmsg) -l:libvloxmsg.a -lyajl \
        -o "$TMP/consumer-static-yajl-$arch" 2>"$TMP/cc.log"; then
        needed=$(readelf -d "$TMP/consumer-static-yajl-$arch" | grep -o 'Shared library: \[lib[a-z]*' |
            sed 's/.*\[//' | sort | tr '\n' ' ')
        case $needed in
        *libvloxmsg*) problem "the consumer linked with libvloxmsg.a loads a shared libvloxmsg" ;;
        *libyajl*) ;;
        *) problem "the consumer linked with -lyajl does not load YAJL: $needed" ;;
        esac
        check_consumer "    consumer (static, shared YAJL)" $run "$TMP/consumer-static-yajl-$arch"
    else
        problem "consumer (static, shared YAJL) does not build:"
        cat "$TMP/cc.log"
    fi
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
dpkg-deb -x "$TMP/armhf/vloxmsg-tools_${VERSION}_armhf.deb" "$TMP/tools-armhf"
check_tool armhf run_armhf "$TMP/tools-armhf/usr/bin/vloxmsg"

[ $fail -eq 0 ] && echo "packages: all passed"
exit $fail
