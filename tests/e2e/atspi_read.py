#!/usr/bin/python3
"""Reads the running randomwalk program over the accessibility bus (AT-SPI) and prints what its
windows show as text, one "KEY<TAB>VALUE" line each; an empty text is an empty value.

Keys:
  window TITLE       "open" for each open window (the main window's title is " ランダムウォーク",
                     the exit question's "ランダムウォーク").
  TITLE|CAPTION      "usable" or "unusable" for each visible push button of a window other than the
                     main window, with the caption as shown: "ランダムウォーク|いいえ(N)".
  TITLE|text         the visible labels of such a window, joined by blanks: "終了していいですか？".
  Command3 ... Command8, Option1, Option2
                     the main window's buttons: "usable" or "unusable"; an option button that is
                     selected adds " selected".
  Label2 Label4 Label6 Label72 Label74
                     the readouts: shown x, shown y, stagger count, trial number, average.
  Picture2           the walker sprite's place on the screen, "X,Y" in pixels from the main
                     window's corner.
  xz(N) yz(N) kr(N)  the result table's cells, N = 1 to 51.

Cells are found by their accessible names ("ｘ座標 7回目") and read from their accessible
descriptions, which the program keeps equal to their texts. A readout has no name of its own (a
label's name is its text), so it is found by its laid-out place; a button by its caption and place
(the hidden Command1 has the start button's caption).

Usage, with DISPLAY and DBUS_SESSION_BUS_ADDRESS of the program's session:
  atspi_read.py dump [KEY...]         the given keys in that order, or every key: the open windows
                                      with the other windows' buttons and texts, the main window's
                                      buttons, readouts and Picture2, then the table column by
                                      column (xz, yz, kr of trial 1, then of trial 2, ...)
  atspi_read.py wait [--timeout T] [--every E] [--ready FILE] COND...
                                      reads the keys every E seconds (default 0.02) until all COND
                                      hold (KEY=VALUE or KEY!=VALUE; "window TITLE=" holds while
                                      that window is not open) and prints the wall-clock time
                                      (seconds since the epoch, to the millisecond) of the read
                                      that saw them; after T seconds (default 30) status 1 and the
                                      last values on stderr. FILE is created after the first read:
                                      a waiter started in the background is then watching.
  atspi_read.py locate TITLE CAPTION  "X Y", the screen pixel in the middle of that button of that
                                      window (the caption may leave out a mnemonic such as "(N)")
  atspi_read.py serve                 the commands above, one a line from stdin with the arguments
                                      separated by tabs; each command's output ends with a line
                                      "== STATUS" (its exit status)
As a module (python3 on Debian's python with python3-gi and gir1.2-atspi-2.0):
  program = Program(); program.read() -> {key: text}; program.read(["kr(7)"]) -> {"kr(7)": "3.2"}

The program must run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and find org.a11y.Bus on its session
bus when it starts (lib.sh's start_bus).
"""

import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_NAME = "randomwalk"
MAIN_TITLE = " ランダムウォーク"
TRIALS = 51
ROWS = {"xz": "ｘ座標", "yz": "ｙ座標", "kr": "距離"}

# Places in the main window's inner area, in twips (15 to the pixel).
READOUTS = {
    (3840, 8760): "Label2",
    (6000, 8760): "Label4",
    (840, 5880): "Label6",
    (7920, 5400): "Label72",
    (840, 7680): "Label74",
}
CONTROLS = {
    ("終了", 0, 0): "Command3",
    ("初期化", 8760, 0): "Command4",
    ("グラフ表示", 720, 8400): "Command5",
    ("実験開始", 7440, 6600): "Command6",
    ("実験停止", 7440, 7320): "Command7",
    ("HELP", 7920, 0): "Command8",
    ("平面移動", 7560, 8160): "Option1",
    ("直線移動", 7560, 8640): "Option2",
}
# The same places in screen pixels from the window's corner (96 dpi: 15 twips to the pixel).
_READOUT_AT = {(round(left / 15), round(top / 15)): key for (left, top), key in READOUTS.items()}
_CONTROL_AT = {(caption, round(left / 15), round(top / 15)): key for (caption, left, top), key in CONTROLS.items()}
CELL_KEYS = [f"{row}({n})" for n in range(1, TRIALS + 1) for row in ROWS]
MAIN_KEYS = list(CONTROLS.values()) + list(READOUTS.values()) + ["Picture2"] + CELL_KEYS
_MAIN_KEY_SET = set(MAIN_KEYS)

BUTTON_ROLES = (Atspi.Role.PUSH_BUTTON, Atspi.Role.RADIO_BUTTON)
# A caption as the toolkit shows it may end in a mnemonic: "はい(Y)".
_MNEMONIC = re.compile(r"\([A-Z]\)$")
# What a readout can show: a number, or nothing.
_NUMBER = re.compile(r"-?[0-9]*\.?[0-9]*")


def _children(acc):
    return [c for c in (acc.get_child_at_index(i) for i in range(acc.get_child_count())) if c is not None]


def _descendants(acc, depth=4):
    for child in _children(acc):
        yield child
        if depth > 1:
            yield from _descendants(child, depth - 1)


def _showing(acc):
    return acc.get_state_set().contains(Atspi.StateType.SHOWING)


def _place(acc, origin):
    e = acc.get_extents(Atspi.CoordType.SCREEN)
    return e.x - origin[0], e.y - origin[1]


def _name(acc):
    return acc.get_name()


def _description(acc):
    return acc.get_description()


def _sprite_place(acc, origin):
    return "{},{}".format(*_place(acc, origin))


def _usable(acc):
    states = acc.get_state_set()
    text = "usable" if states.contains(Atspi.StateType.ENABLED) else "unusable"
    if acc.get_role() == Atspi.Role.RADIO_BUTTON and states.contains(Atspi.StateType.CHECKED):
        text += " selected"
    return text


class Program:
    """The running program on the accessibility bus. The main window's controls are looked up once
    (a walk over its ~250 children); each later read of a key is one bus call."""

    def __init__(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while True:
            apps = [a for a in _children(Atspi.get_desktop(0)) if a.get_name() == APP_NAME]
            if apps:
                self.app = apps[0]
                break
            if time.monotonic() > deadline:
                raise TimeoutError(f"no application {APP_NAME} on the accessibility bus")
            time.sleep(0.1)
        # Texts change while we poll without an event loop: every read goes to the program.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self._main = None

    def windows(self):
        """The open windows: title -> accessible."""
        out = {}
        for w in _children(self.app):
            if _showing(w):
                out.setdefault(w.get_name(), w)
        return out

    def _main_controls(self):
        if self._main is not None:
            return self._main
        main = self.windows().get(MAIN_TITLE)
        if main is None:
            raise LookupError("the main window is not open")
        e = main.get_extents(Atspi.CoordType.SCREEN)
        origin = (e.x, e.y)
        cells = {f"{ROWS[row]} {n}回目": f"{row}({n})" for row in ROWS for n in range(1, TRIALS + 1)}
        found = {}
        for acc in _children(main):
            role = acc.get_role()
            if role == Atspi.Role.LABEL:
                name = acc.get_name()
                if name in cells:
                    found[cells[name]] = (acc, _description)
                elif _NUMBER.fullmatch(name) and _place(acc, origin) in _READOUT_AT:
                    found[_READOUT_AT[_place(acc, origin)]] = (acc, _name)
            elif role in BUTTON_ROLES and _showing(acc):
                key = _CONTROL_AT.get((acc.get_name(), *_place(acc, origin)))
                if key is not None:
                    found[key] = (acc, _usable)
            elif acc.get_name() == "歩行フィールド":
                # The sprite is a picture inside the walk field's inner area.
                for inner in _descendants(acc, 2):
                    if inner.get_name() == "酔っぱらい":
                        found["Picture2"] = (inner, lambda a: _sprite_place(a, origin))
        missing = [k for k in MAIN_KEYS if k not in found]
        if missing:
            raise LookupError("not found in the main window: " + " ".join(missing))
        self._main = found
        return found

    def _other_windows(self):
        out = {}
        for title, w in self.windows().items():
            out[f"window {title}"] = "open"
            if title == MAIN_TITLE:
                continue
            texts = []
            for acc in _descendants(w):
                if not _showing(acc):
                    continue
                if acc.get_role() == Atspi.Role.PUSH_BUTTON:
                    out[f"{title}|{acc.get_name()}"] = _usable(acc)
                elif acc.get_role() == Atspi.Role.LABEL and acc.get_name():
                    texts.append(acc.get_name())
            out[f"{title}|text"] = " ".join(texts)
        return out

    def read(self, keys=None):
        """The values of the given keys, or of all; a key of a window that is not open reads ""."""
        if keys is None:
            out = self._other_windows()
            out.update(self.read(MAIN_KEYS))
            return out
        out = {}
        others = None
        for key in keys:
            if key in _MAIN_KEY_SET:
                acc, reader = self._main_controls()[key]
                out[key] = reader(acc) or ""
            else:
                if others is None:
                    others = self._other_windows()
                out[key] = others.get(key, "")
        return out

    def locate(self, title, caption):
        """The screen pixel in the middle of a visible button of an open window."""
        w = self.windows().get(title)
        if w is None:
            raise LookupError(f"no open window {title!r}")
        for acc in _descendants(w):
            if acc.get_role() in BUTTON_ROLES and _showing(acc) and caption in (acc.get_name(), _MNEMONIC.sub("", acc.get_name())):
                e = acc.get_extents(Atspi.CoordType.SCREEN)
                return e.x + e.width // 2, e.y + e.height // 2
        raise LookupError(f"no button {caption!r} in {title!r}")


def _wait(program, args):
    options = {"--timeout": "30", "--every": "0.02", "--ready": None}
    while args[:1] and args[0] in options:
        options[args[0]] = args[1]
        args = args[2:]
    timeout, every, ready = float(options["--timeout"]), float(options["--every"]), options["--ready"]
    conds = []
    for arg in args:
        equal = "!=" not in arg
        key, value = arg.split("=" if equal else "!=", 1)
        conds.append((key, value, equal))
    keys = [key for key, _, _ in conds]
    deadline = time.monotonic() + timeout
    problem = ""
    while True:
        try:
            values = program.read(keys)
        except (LookupError, GLib.Error) as e:
            values = None  # a window is still being built, or went away while read
            problem = str(e)
        if ready is not None and values is not None:
            open(ready, "w").close()
            ready = None
        if values is not None and all((values[k] == v) == equal for k, v, equal in conds):
            print(f"{time.time():.3f}")
            return 0
        if time.monotonic() > deadline:
            sys.stderr.write(f"still not true after {timeout} s: {' '.join(args)}\n")
            for key in keys:
                sys.stderr.write(f"  {key}\t{values[key] if values else f'(not readable: {problem})'}\n")
            return 1
        time.sleep(every)


def _run(program, args):
    """One command: dump, wait or locate with its arguments; returns the exit status."""
    if args[:1] == ["dump"]:
        for key, value in program.read(args[1:] or None).items():
            print(f"{key}\t{value}")
        return 0
    if args[:1] == ["locate"] and len(args) == 3:
        print(*program.locate(args[1], args[2]))
        return 0
    if args[:1] == ["wait"]:
        return _wait(program, args[1:])
    sys.stderr.write(__doc__)
    return 2


def _serve(program):
    """Commands from stdin, one a line with tab-separated arguments; after each command's output a
    line "== STATUS". One process for a whole test saves starting and looking up for each read."""
    for line in sys.stdin:
        try:
            status = _run(program, line.rstrip("\n").split("\t"))
        except (LookupError, GLib.Error) as e:
            sys.stderr.write(f"atspi_read: {e}\n")
            status = 1
        print(f"== {status}", flush=True)
    return 0


def main(argv):
    if len(argv) < 2 or argv[1] not in ("dump", "wait", "locate", "serve"):
        sys.stderr.write(__doc__)
        return 2
    try:
        program = Program()
        if argv[1] == "serve":
            return _serve(program)
        return _run(program, argv[1:])
    except (LookupError, TimeoutError, GLib.Error) as e:
        sys.stderr.write(f"atspi_read: {e}\n")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
