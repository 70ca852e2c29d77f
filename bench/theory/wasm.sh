#!/usr/bin/env bash
# Times theory_time.cpp as WebAssembly under Node.js, built as the page is (emscripten, -O3), and
# natively beside it with the same compiler options; a browser at a sixth of the processor's speed
# takes about six times the WebAssembly figures.
#   bench/theory/wasm.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sources=("$root/bench/theory/theory_time.cpp" "$root/stats/theory.cpp" "$root/stats/walkstats.cpp"
         "$root/engine/trials.cpp" "$root/engine/generator.cpp")
flags=(-std=c++20 -O3 -UNDEBUG -I"$root")
# Debian's emscripten finds its JavaScript optimizer's parser among Debian's Node.js modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
em++ "${flags[@]}" "${sources[@]}" -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$out/theory_time.js"
c++ "${flags[@]}" "${sources[@]}" -o "$out/theory_time"
echo "WebAssembly (node $(node --version)):"
node "$out/theory_time.js"
echo "native:"
"$out/theory_time"
