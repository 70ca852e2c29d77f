#!/usr/bin/env bash
# The result table copied from the real program: two trials, then a right click on the table and
# 結果をコピー chosen from the context menu with the keyboard; the clipboard, read with xclip, holds
# exactly the mode, the headings and the cells and average that the window shows (read over the
# accessibility bus). Then the menu key or Shift+F10 and the menu, and Ctrl+C alone, copy the same.
source "$(dirname "$0")/lib.sh"

# clipboard_after ACTION...: runs the action after emptying the clipboard, then prints what the
# program put there (waiting up to 30 s for it).
clipboard_after() {
    printf 'empty' | xclip -selection clipboard -i
    "$@"
    local i text
    for i in $(seq 1 600); do
        text=$(xclip -selection clipboard -o 2>/dev/null || true)
        if [ -n "$text" ] && [ "$text" != empty ]; then
            xclip -selection clipboard -o
            return 0
        fi
        sleep 0.05
    done
    fail "nothing came to the clipboard after: $*"
}

choose_first_entry() {
    # Once the menu is on the screen the program gives it every key; Down selects its first entry.
    # (The accessibility bus does not list menus: the program's second window on the X server is it.)
    local i
    for i in $(seq 1 600); do
        if [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -ge 2 ]; then
            xdotool key Down Return
            return 0
        fi
        sleep 0.05
    done
    fail "no context menu came up within 30 s"
}

right_click_table() {
    # kr(5): the distance cell of trial 5, at 3240, 1560 twips.
    xdotool mousemove $((WIN_X + $(px 3240) + 16)) $((WIN_Y + $(px 1560) + 12)) click 3
    choose_first_entry
}

shift_f10() {
    xdotool mousemove $((WIN_X + 300)) $((WIN_Y + 330)) key shift+F10
    choose_first_entry
}

menu_key() {
    xdotool mousemove $((WIN_X + 300)) $((WIN_Y + 330)) key Menu
    choose_first_entry
}

ctrl_c() { xdotool mousemove $((WIN_X + 300)) $((WIN_Y + 330)) key ctrl+c; }

start_x
start_bus
start_program

# Trial 2 begins 8 s after the start; the stop button lets the trial under way finish, and nothing
# comes after it.
watch_for second 30 Label72=2
click_twips $START
seen second >/dev/null || fail "trial 2 did not begin"
click_twips $STOP
ui wait --timeout 30 Command6=usable >/dev/null || fail "実験停止 did not stop the run"
trials=$(ui dump Label72 | cut -f2)
await "trial $trials recorded" >/dev/null || fail "trial $trials was not recorded"

ui dump >"$WORK/table.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar "$trials" <"$WORK/table.txt" >/dev/null || fail "wrong table after $trials trials"
# What the window shows, in the clipboard's lines.
/usr/bin/python3 - "$WORK/table.txt" >"$WORK/expected.txt" <<'PY'
import sys
cells = dict(line.rstrip("\n").split("\t", 1) for line in open(sys.argv[1], encoding="utf-8") if "\t" in line)
mode = "平面移動" if cells["Option1"].endswith("selected") else "直線移動"
lines = [mode, "回数\tｘ座標\tｙ座標\t距離"]
lines += [f"{n}\t{cells[f'xz({n})']}\t{cells[f'yz({n})']}\t{cells[f'kr({n})']}" for n in range(1, 52) if cells[f"kr({n})"]]
if cells["Label74"]:
    lines.append(f"平均\t\t\t{cells['Label74']}")
sys.stdout.write("".join(line + "\n" for line in lines))
PY

for way in right_click_table menu_key shift_f10 ctrl_c; do
    clipboard_after "$way" >"$WORK/$way.txt"
    diff "$WORK/expected.txt" "$WORK/$way.txt" >&2 || fail "the clipboard after $way is not the table as shown"
done
echo "copied the table four ways: $(wc -l <"$WORK/expected.txt") lines, as the window shows them"
