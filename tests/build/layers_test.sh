#!/usr/bin/env bash
# The build holds the line between the windows and Qt: in a scratch project that uses the
# project's own cmake/layers.cmake, a target that must build without Qt and links Qt (directly or
# through another target), includes a Qt header, or reaches a Qt-side header through a relative
# path, stops the configure or the build with a message that names it; the same target without
# those builds.
# The Qt side's folder holds two targets, as ui/ does: the forms library and the program's start
# over the windows. The start may include the windows' headers; the library may include neither
# them nor, by its bare name beside it, a header of the start.
#   tests/build/layers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "${1:?usage: $0 SOURCE_DIR}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/project/cmake" "$scratch/project/windows" "$scratch/project/qtside"
cp "$source_dir/cmake/layers.cmake" "$source_dir/cmake/checkincludes.cmake" "$scratch/project/cmake/"
cat >"$scratch/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(layerscheck CXX)
set(RANDOMWALK_SANITIZE "")
include(cmake/layers.cmake)
find_package(Qt6 REQUIRED COMPONENTS Core)

add_library(qtside STATIC qtside/qtside.cpp qtside/qtside.h)
target_link_libraries(qtside PUBLIC Qt6::Core)
rw_expose_headers(qtside qtside)

add_library(plain STATIC windows/plain.cpp windows/plain.h)
rw_expose_headers(plain windows)

add_library(windows STATIC windows/windows.cpp)
target_link_libraries(windows PRIVATE plain)
if(CASE STREQUAL "links-qt")
  target_link_libraries(windows PRIVATE Qt6::Core)
elseif(CASE STREQUAL "links-qt-through")
  target_link_libraries(plain PUBLIC qtside)
endif()
rw_without_qt(windows)

# The start: beside the Qt-side library in its folder, over the windows and that library.
add_library(start STATIC qtside/start.cpp qtside/start.h)
target_link_libraries(start PUBLIC plain qtside)
rw_expose_headers(start qtside)
CMAKE
cat >"$scratch/project/qtside/qtside.h" <<'CPP'
#pragma once
#include <QString>
QString qtside();
CPP
qtside_source='#include "qtside/qtside.h"
QString qtside() { return QStringLiteral("qt"); }'
printf '#pragma once\nint start();\n' >"$scratch/project/qtside/start.h"
printf '#include "qtside/start.h"\n#include "qtside/qtside.h"\n#include "windows/plain.h"\nint start() { return plain() + int(qtside().size()); }\n' \
    >"$scratch/project/qtside/start.cpp"
printf '#pragma once\nint plain();\n' >"$scratch/project/windows/plain.h"
printf '#include "windows/plain.h"\nint plain() { return 1; }\n' >"$scratch/project/windows/plain.cpp"
clean='#include "windows/plain.h"
int windows() { return plain(); }'

failures=0
# expect NAME CASE TARGET FILE SOURCE WANTED: builds TARGET with FILE (below the project) holding
# SOURCE, every other file as above. WANTED is "builds" or a text the failure must show.
expect() {
    local name=$1 case=$2 target=$3 file=$4 source=$5 wanted=$6 log=$scratch/$1.log
    printf '%s\n' "$clean" >"$scratch/project/windows/windows.cpp"
    printf '%s\n' "$qtside_source" >"$scratch/project/qtside/qtside.cpp"
    printf '%s\n' "$source" >"$scratch/project/$file"
    rm -rf "$scratch/build"
    local status=0
    { cmake -S "$scratch/project" -B "$scratch/build" -G Ninja -DCASE="$case" &&
        cmake --build "$scratch/build" --target "$target"; } >"$log" 2>&1 || status=$?
    if [ "$wanted" = builds ]; then
        if [ $status -ne 0 ]; then
            echo "FAIL $name: did not build"; sed 's/^/    /' "$log"; failures=$((failures + 1)); return
        fi
    elif [ $status -eq 0 ]; then
        echo "FAIL $name: built"; failures=$((failures + 1)); return
    elif ! grep -qF -- "$wanted" "$log"; then
        echo "FAIL $name: stopped without \"$wanted\""; sed 's/^/    /' "$log"; failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

expect clean none windows windows/windows.cpp "$clean" builds
expect links-qt links-qt windows windows/windows.cpp "$clean" "windows must build without Qt, but windows links Qt6::Core"
expect links-qt-through links-qt-through windows windows/windows.cpp "$clean" \
    "windows must build without Qt, but qtside links Qt6::Core"
expect includes-qt none windows windows/windows.cpp '#include <QString>
int windows() { return 0; }' "QString"
expect relative-include none windows windows/windows.cpp '#include "../qtside/qtside.h"
int windows() { return 0; }' "#include \"../qtside/qtside.h\": a path relative to the file"
# The Qt side's folder: the start reaches the windows, the library beside it does not.
expect start-includes-windows none start qtside/start.cpp "$(cat "$scratch/project/qtside/start.cpp")" builds
expect library-includes-windows none qtside qtside/qtside.cpp '#include "qtside/qtside.h"
#include "windows/plain.h"
QString qtside() { return QString::number(plain()); }' \
    "#include \"windows/plain.h\": not a header of qtside or of a target it links"
expect library-includes-start none qtside qtside/qtside.cpp '#include "qtside/qtside.h"
#include "start.h"
QString qtside() { return QString::number(start()); }' \
    "#include \"start.h\": not a header of qtside or of a target it links"
expect library-includes-start-by-prefix none qtside qtside/qtside.cpp '#include "qtside/qtside.h"
#include "qtside/start.h"
QString qtside() { return QString::number(start()); }' \
    "#include \"qtside/start.h\": not a header of qtside or of a target it links"
[ $failures -eq 0 ]
