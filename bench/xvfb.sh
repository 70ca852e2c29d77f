# Private X servers for the scripts that measure or photograph the real program; sourced. Gives
# WORK (a scratch folder, removed at exit), track PID... (processes ended at exit) and start_xvfb.

WORK=$(mktemp -d)
TRACKED=()
track() { TRACKED+=("$@"); }
end_tracked() {
    for pid in "${TRACKED[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap end_tracked EXIT

# start_xvfb DIR: a private Xvfb server, 1280x1024 at 96 dpi, with DIR (made private to us) for its
# files. Sets DISPLAY_NAME and SERVER_PID.
start_xvfb() {
    mkdir -p "$1" && chmod 700 "$1"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
    SERVER_PID=$!
    track "$SERVER_PID"
    for _ in $(seq 1 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    [ -s "$1/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
    DISPLAY_NAME=":$(head -n 1 "$1/display")"
}
