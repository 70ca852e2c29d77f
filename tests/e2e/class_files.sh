#!/usr/bin/env bash
# The class window of the real program, opened with files from the command line: two pupils' saved
# results (one in Shift_JIS, as a Japanese spreadsheet saves it), a picture, and a learning
# platform's download of all hand-ins (a ZIP with a folder for each pupil). The window reads out the
# pupils and trials it pooled and their mean, read over the accessibility bus; the files are left
# exactly as they were. Then a chat's text with five pupils' blocks between their names, put on the
# clipboard and pasted with Ctrl+V.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/class"
printf '\xef\xbb\xbf平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,2,0,2.0\r\n2,0,0,.0\r\n3,3,-5,5.8\r\n平均,,,2.6\r\n' \
    >"$WORK/class/1組-01.csv"
printf '平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,-1,1,1.4\r\n2,4,-2,4.5\r\n平均,,,3.0\r\n' | iconv -f UTF-8 -t CP932 \
    >"$WORK/class/1組-02.csv"
printf '\x89PNG\r\n\x1a\n' >"$WORK/class/写真.png"
handins="$(dirname "$0")/../pool/handins"
cp "$handins/download-all.zip" "$WORK/class/"
touch -d '2026-12-01 08:00' "$WORK"/class/*
before=$(cd "$WORK/class" && ls -l --time-style=full-iso && md5sum ./*)

start_x
start_bus
start_program --class "$WORK/class/1組-01.csv" "$WORK/class/1組-02.csv" "$WORK/class/写真.png" \
    "$WORK/class/download-all.zip"
# Four planar pupils: the two files' 5 trials and the ZIP's two pupils' 102 (randomwalk-sim --pool
# gives the same mean).
shown="平面移動　4 人　107 回 距離の平均　5.09（期待値 4.86）"
ui wait --timeout 60 "クラスの結果|text=$shown" >/dev/null ||
    fail "the class window shows: $(ui dump 'クラスの結果|text')"
[ "$(cd "$WORK/class" && ls -l --time-style=full-iso && md5sum ./*)" = "$before" ] || fail "reading changed a file"
echo "ok: the class window pooled the command line's files: $shown"

# The chat's blocks pasted with the keyboard: three planar pupils more.
xclip -selection clipboard -i <"$handins/names-between.txt"
window=$(xdotool search --onlyvisible --name "クラスの結果" | head -n 1)
xdotool windowfocus --sync "$window" key ctrl+v
shown="平面移動　7 人　260 回 距離の平均　4.94（期待値 4.86）"
ui wait --timeout 60 "クラスの結果|text=$shown" >/dev/null ||
    fail "after Ctrl+V the class window shows: $(ui dump 'クラスの結果|text')"
echo "ok: Ctrl+V pasted the chat's pupils: $shown"
