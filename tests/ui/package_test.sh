#!/usr/bin/env bash
# The Debian package, as a user gets it: `cpack -G DEB` makes randomwalk_<version>_amd64.deb with
# the dependencies the program needs; unpacked (dpkg-deb -x) into a scratch root, every library
# of the program resolves, the program starts there on a private X server with the window class
# its desktop entry names and with its icon, and the chimes are found in the unpacked data folder.
#
# Usage: package_test.sh BUILD_DIR VERSION PROBE
#   PROBE  the cue probe (the real main window and sound control, which readies both chimes); put
#          beside the unpacked program, it resolves the chimes as the program does.
# Exits 77 (a skip) when this machine lacks what building or unpacking the package needs.
set -u
BUILD_DIR=$(realpath "${1:?usage: $0 BUILD_DIR VERSION PROBE}")
VERSION=${2:?usage: $0 BUILD_DIR VERSION PROBE}
PROBE=$(realpath "${3:?usage: $0 BUILD_DIR VERSION PROBE}")
SKIP=77
source "$(dirname "$0")/../../scripts/xvfb.sh"
APP_ID=io.github.randomwalk.Randomwalk

for tool in cpack dpkg-deb dpkg-shlibdeps Xvfb xprop xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: '$tool' is not installed (Debian: cmake, dpkg-dev, xvfb, x11-utils, xdotool)"
        exit $SKIP
    fi
done

use_scratch
fail() {
    echo "FAIL: $*"
    for log in "$WORK"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
    exit 1
}

(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/out") >"$WORK/cpack.log" 2>&1 || fail "cpack failed"
DEB="$WORK/out/randomwalk_${VERSION}_amd64.deb"
[ -f "$DEB" ] || fail "no $(basename "$DEB") made: $(ls "$WORK/out")"

# What dpkg will ask for before it installs the package.
for field in Section Description; do
    [ -n "$(dpkg-deb -f "$DEB" "$field")" ] || fail "the package has no $field"
done
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for wanted in "fonts-ipafont-gothic | fonts-vlgothic | fonts-noto-cjk" qt6-translations-l10n \
    libqt6widgets6 libqt6gui6 libqt6core6 libqt6multimedia6; do
    case "$DEPENDS" in
        *"$wanted"*) ;;
        *) fail "Depends lacks '$wanted': $DEPENDS" ;;
    esac
done

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x failed"
PROGRAM="$ROOT/usr/bin/randomwalk"
[ -x "$PROGRAM" ] || fail "the package holds no usr/bin/randomwalk"
ldd "$PROGRAM" >"$WORK/ldd.log" 2>&1
grep -q "not found" "$WORK/ldd.log" && fail "libraries of the program not found"

DESKTOP="$ROOT/usr/share/applications/$APP_ID.desktop"
[ -f "$DESKTOP" ] || fail "the package holds no desktop entry"
WM_CLASS_WANTED=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP" | head -n 1)
[ -n "$WM_CLASS_WANTED" ] || fail "the desktop entry names no StartupWMClass"

start_xvfb "$WORK" || fail "Xvfb gave no display within 30 s"
track "$SERVER_PID"
export DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# Started from another folder, as a desktop menu does.
mkdir "$WORK/elsewhere"
(cd "$WORK/elsewhere" && exec "$PROGRAM") >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
track "$PROGRAM_PID"
WINDOW=""
for _ in $(seq 1 600); do
    WINDOW=$(xdotool search --pid "$PROGRAM_PID" --onlyvisible --name . 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the unpacked program ended at start"
    sleep 0.05
done
[ -n "$WINDOW" ] || fail "the unpacked program showed no window within 30 s"

# WM_CLASS(STRING) = "instance", "class": a task bar matches either against StartupWMClass.
WM_CLASS=$(xprop -id "$WINDOW" WM_CLASS)
case "$WM_CLASS" in
    *"\"$WM_CLASS_WANTED\""*) ;;
    *) fail "the window's class ($WM_CLASS) is not the desktop entry's StartupWMClass ($WM_CLASS_WANTED)" ;;
esac
xprop -id "$WINDOW" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "the window has no 32 x 32 icon"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null

cp "$PROBE" "$ROOT/usr/bin/"
(cd "$WORK/elsewhere" && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=randomwalk.sound.info=true \
    timeout 120 "$ROOT/usr/bin/$(basename "$PROBE")" prepared 0) >/dev/null 2>"$WORK/probe.log" || fail "the probe failed"
grep -qF "sound cue \"pinpon.wav\" from $ROOT/usr/share/randomwalk/pinpon.wav" "$WORK/probe.log" ||
    fail "the unpacked program did not take its own chime"

echo "PASS: $(basename "$DEB"): $DEPENDS; window class $WM_CLASS"
