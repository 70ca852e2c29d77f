# Shared by scripts/run and scripts/test: installs what the project needs and builds it.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the program need.
BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config zlib1g-dev
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libfontconfig-dev
    fonts-ipafont-gothic
)

# What the page for the browser needs (scripts/run --web, scripts/test): Debian's emscripten, whose
# optimizer runs on the machine's Node.js.
# The face the page embeds a subset of is the desktop's, cut down with fontTools.
WEB_PACKAGES=(emscripten nodejs python3 python3-fonttools python3-brotli fonts-ipafont-gothic)

# The test kit, installed only by scripts/test. Whatever of it is missing leaves its part of the
# suite out, and the configure step says which.
PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool imagemagick x11-utils libxcb1-dev xclip openbox
    dbus-daemon dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi
    pulseaudio pulseaudio-utils sox
    desktop-file-utils appstream
    locales lintian dpkg-dev
    chromium chromium-driver python3-selenium webkit2gtk-driver
)

# The locales the look of the windows is compared in.
TEST_LOCALES=(ja_JP en_US)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages NAME...: installs those of the named Debian packages that are missing.
install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "${missing[@]}"
}

# generate_locales NAME...: makes NAME.UTF-8 available where it is not (needs the locales package).
generate_locales() {
    local name
    for name in "$@"; do
        # locale -a lists "ja_JP.utf8"; compare without case and dash.
        locale -a 2>/dev/null | tr -d '-' | grep -qix "$name.utf8" && continue
        echo "Generating the locale $name.UTF-8" >&2
        as_root localedef -i "$name" -f UTF-8 "$name.UTF-8"
    done
}

# configure DIR [cmake options...]: the output stays visible, so that a part of the suite left
# out for a missing tool shows.
configure() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# build DIR [cmake options...]: configures and builds everything.
build() {
    local dir=$1
    shift
    configure "$dir" "$@"
    cmake --build "$dir" -j "$(nproc)"
}

# build_web BUILD_DIR OUT_DIR: builds the page for the browser, OUT_DIR/randomwalk.html.
build_web() {
    local dir=$1 out=$2
    emcmake cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRANDOMWALK_WEB_OUT="$out" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# check_site OUT_DIR: site/, the page kept in the repository for teachers to download, must hold
# exactly what OUT_DIR (a build of the current source) holds, byte for byte.
check_site() {
    local out=$1 stale=()
    local name
    for name in $( (cd "$out" && ls; cd "$ROOT/site" 2>/dev/null && ls) | sort -u); do
        cmp -s "$out/$name" "$ROOT/site/$name" || stale+=("$name")
    done
    if [ ${#stale[@]} -gt 0 ]; then
        echo "site/ differs from what the source builds (${stale[*]}); refresh it with: scripts/refresh-site" >&2
        return 1
    fi
}

