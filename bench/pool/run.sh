#!/usr/bin/env bash
# Times the class pool in a Release build: 40 saved files (a class) and 10,000, from the disk and
# from memory. Usage: bench/pool/run.sh [BUILD_DIR] (default build-release).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-release}"
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pool-bench >/dev/null
files="$(mktemp -d)"
trap 'rm -rf "$files"' EXIT
"$build/bin/pool-bench" "$files"
