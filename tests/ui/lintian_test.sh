#!/usr/bin/env bash
# lintian finds no error in the Debian package (warnings are listed, not failed on).
# Usage: lintian_test.sh BUILD_DIR VERSION. Exits 77 (a skip) without dpkg-shlibdeps.
set -u
BUILD_DIR=$(realpath "${1:?usage: $0 BUILD_DIR VERSION}")
VERSION=${2:?usage: $0 BUILD_DIR VERSION}
command -v dpkg-shlibdeps >/dev/null 2>&1 || { echo "SKIP: dpkg-shlibdeps missing (Debian: dpkg-dev)"; exit 77; }
WORK=$(mktemp -d /tmp/lintiantest.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
# --fail-on error: warnings (a missing manual page) do not fail the test.
lintian --fail-on error --allow-root "$WORK/randomwalk_${VERSION}_amd64.deb"
status=$?
[ $status -eq 0 ] && echo "PASS: no lintian error" || echo "FAIL: lintian reports errors"
exit $status
