#!/usr/bin/env python3
"""Makes the hand-in fixtures: what a class really hands in, each case a file or a folder in this
folder, and cases.json, what reading each must give. The pupils' trials come from the simulator's
runs (so every trial is one the program can record), written as the program writes them and then as
a chat, a document, a spreadsheet or a learning platform leaves them. The same seeds give the same
bytes; run it again only to change the cases:

    tests/pool/handins/make.py BUILD/bin/randomwalk-sim
"""
import csv
import io
import json
import math
import os
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CAPTION = {"planar": "平面移動", "linear": "直線移動"}
HEADINGS = ["回数", "ｘ座標", "ｙ座標", "距離"]


def runs(sim, mode, count, seed):
    """Each run's trials: (number, x, y, distance text) as the result table shows them."""
    out = subprocess.run([sim, "--mode", mode, "--runs", str(count), "--seed", str(seed), "--csv"],
                         check=True, capture_output=True, text=True).stdout
    pupils = {}
    for row in csv.DictReader(io.StringIO(out)):
        pupils.setdefault(int(row["run"]), []).append((row["trial"], row["x"], row["y"], row["distance"]))
    return [pupils[k] for k in sorted(pupils)]


def average(trials):
    mean = sum(math.hypot(int(x), int(y)) for _, x, y, _ in trials) / len(trials)
    text = "%.1f" % mean
    return text[1:] if text.startswith("0.") else text


def rows(mode, trials, with_average=True):
    out = [[CAPTION[mode]], HEADINGS] + [list(t) for t in trials]
    if with_average:
        out.append(["平均", "", "", average(trials)])
    return out


def saved(mode, trials):
    """The file 結果を保存 writes: UTF-8 with a byte-order mark, CRLF."""
    return ("\ufeff" + "".join(",".join(r) + "\r\n" for r in rows(mode, trials))).encode("utf-8")


def copied(mode, trials):
    """The text 結果をコピー puts on the clipboard: tab-separated, LF."""
    return "".join("\t".join(r) + "\n" for r in rows(mode, trials))


def write(path, data):
    path = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main():
    sim = sys.argv[1]
    for name in os.listdir(HERE):
        if name not in ("make.py",):
            target = os.path.join(HERE, name)
            shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)
    planar = runs(sim, "planar", 12, 2026)
    linear = runs(sim, "linear", 6, 2027)
    cases = {}

    def case(name, paths, planar_counts, linear_counts, names, problems=(), via="files"):
        cases[name] = {"paths": paths, "planar": planar_counts, "linear": linear_counts,
                       "names": sorted(names), "problems": list(problems), "via": via}

    # A chat or a shared document: each pupil's copied block after the pupil's name or a chat line,
    # notes and blank lines between; the first line a name.
    chat = ("山田：\n" + copied("planar", planar[0]) + "\n"
            + "佐藤 10:31\n" + copied("planar", planar[1])
            + "よろしくお願いします\n鈴木 10:33\n\n" + copied("linear", linear[0])
            + "高橋\n" + copied("planar", planar[2]).replace("平均", "平均", 1)
            + "2026/12/14 10:40 田中：\n" + copied("linear", linear[1]) + "以上です。\n")
    write("names-between.txt", chat)
    case("names-between", ["names-between.txt"], [3, 153], [2, 102], ["山田", "佐藤", "鈴木", "高橋", "田中"],
         via="paste")

    # The same blocks after a chat or a web form turned each tab into spaces.
    spaced = "".join(name + "\n" + copied(mode, t).replace("\t", " " * (1 + k % 3))
                     for k, (name, mode, t) in enumerate([("伊藤", "planar", planar[3]), ("渡辺", "planar", planar[4]),
                                                         ("中村", "linear", linear[2])]))
    write("tabs-became-spaces.txt", spaced)
    case("tabs-became-spaces", ["tabs-became-spaces.txt"], [2, 102], [1, 51], ["伊藤", "渡辺", "中村"], via="paste")

    # A name written into the saved file: a row above the mode line, or a cell beside it.
    row = saved("planar", planar[5]).decode("utf-8-sig")
    write("name-row.csv", ("\ufeff3年2組 12番 山田太郎\r\n" + row).encode("utf-8"))
    case("name-row", ["name-row.csv"], [1, 51], [0, 0], ["3年2組 12番 山田太郎"])
    cell = row.replace("平面移動\r\n", "平面移動,,,,山田花子\r\n", 1)
    write("name-cell.csv", ("\ufeff" + cell).encode("utf-8"))
    case("name-cell", ["name-cell.csv"], [1, 51], [0, 0], ["山田花子"])

    # A Japanese spreadsheet's own CSV: Shift_JIS, the name in a cell, ".0" written back as "0".
    sjis = cell.replace("山田花子", "小林 花子").replace(",.0\r\n", ",0\r\n")
    write("shift-jis-name.csv", sjis.encode("cp932"))
    case("shift-jis-name", ["shift-jis-name.csv"], [1, 51], [0, 0], ["小林 花子"])

    # Excel's "Unicode テキスト": UTF-16 LE with a byte-order mark, tab-separated, CRLF; and the
    # same big-endian, as some tools write "Unicode".
    text = copied("planar", planar[6]).replace("\n", "\r\n")
    write("unicode-text.txt", b"\xff\xfe" + text.encode("utf-16-le"))
    write("unicode-big-endian.txt", b"\xfe\xff" + copied("linear", linear[3]).encode("utf-16-be"))
    case("unicode-text", ["unicode-text.txt", "unicode-big-endian.txt"], [1, 51], [1, 51],
         ["unicode-text", "unicode-big-endian"])

    # A learning platform's "download all": a folder for each pupil (Moodle's numbers after the
    # name), the pupil's file in it, deflated or stored, beside what a Mac adds.
    members = [("山田 太郎_1201_assignsubmission_file_/ランダムウォーク-20261214-090501.csv", saved("planar", planar[7]), True),
               ("佐藤 花子_1202_assignsubmission_file_/ランダムウォーク-20261214-090502.csv", saved("linear", linear[4]), False),
               ("鈴木 一郎_1203_assignsubmission_file_/結果/ランダムウォーク-20261214-090503.csv", saved("planar", planar[8]), True),
               ("__MACOSX/._ランダムウォーク.csv", b"\x00\x05\x16\x07", False)]
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for path, data, deflate in members:
            info = zipfile.ZipInfo(path, date_time=(2026, 12, 14, 9, 5, 0))
            info.compress_type = zipfile.ZIP_DEFLATED if deflate else zipfile.ZIP_STORED
            z.writestr(info, data)
    write("download-all.zip", buffer.getvalue())
    case("download-all", ["download-all.zip"], [2, 102], [1, 51], ["山田 太郎", "佐藤 花子", "鈴木 一郎"])

    # The same, unpacked into a folder and dropped whole.
    for path, data, _ in members[:3]:
        write(os.path.join("class-folder", path), data)
    case("class-folder", ["class-folder"], [2, 102], [1, 51], ["山田 太郎", "佐藤 花子", "鈴木 一郎"], via="folder")

    # A pupil who copied the results after trial 20 and saved the file after trial 51: one pupil.
    write("copy-after-20.txt", copied("planar", planar[9][:20]))
    write("ランダムウォーク-20261214-091500.csv", saved("planar", planar[9]))
    case("partial", ["copy-after-20.txt", "ランダムウォーク-20261214-091500.csv"], [1, 51], [0, 0],
         ["ランダムウォーク-20261214-091500"], [["copy-after-20.txt", "ほかの結果の途中までと同じです"]])
    case("partial-saved-first", ["ランダムウォーク-20261214-091500.csv", "copy-after-20.txt"], [1, 51],
         [0, 0], ["ランダムウォーク-20261214-091500"], [["copy-after-20.txt", "ほかの結果の途中までと同じです"]])

    # Distances a spreadsheet worked out again to two decimals; one of them does not agree.
    two = [(n, x, y, "%.2f" % math.hypot(int(x), int(y))) for n, x, y, _ in planar[10]]
    n, x, y, _ = two[6]
    two[6] = (n, x, y, "%.2f" % (math.hypot(int(x), int(y)) + 0.5))
    write("two-decimals.csv", ("\ufeff" + "".join(",".join(r) + "\r\n" for r in rows("planar", two))).encode("utf-8"))
    case("two-decimals", ["two-decimals.csv"], [1, 50], [0, 0], ["two-decimals"], [["two-decimals.csv", "距離が合いません（9 行目）"]])

    # Two of the simulator's CSVs appended into one: a planar run, then a linear one.
    p = subprocess.run([sim, "--runs", "2", "--seed", "31", "--csv"], check=True, capture_output=True).stdout
    q = subprocess.run([sim, "--mode", "linear", "--runs", "1", "--seed", "32", "--csv"], check=True,
                       capture_output=True).stdout
    write("simulator-appended.csv", p + q)
    case("simulator-appended", ["simulator-appended.csv"], [2, 102], [1, 51],
         ["simulator-appended（run 1）", "simulator-appended（run 1）", "simulator-appended（run 2）"])

    # Saved files joined into one (copy /b, cat): a byte-order mark where each began.
    write("joined.csv", saved("planar", planar[11]) + saved("linear", linear[5]))
    case("joined", ["joined.csv"], [1, 51], [1, 51], ["joined", "joined（2）"])

    # Numbers beyond any int in a trial line: named, the rest counts.
    big = saved("linear", linear[0]).decode("utf-8-sig").replace("\r\n1,", "\r\n1,2147483647,0,1\r\n1,", 1)
    write("huge-number.csv", ("\ufeff" + big).encode("utf-8"))
    case("huge-number", ["huge-number.csv"], [0, 0], [1, 51], ["huge-number"], [["huge-number.csv", "数が大きすぎます（3 行目）"]])

    # Something that is no results at all.
    write("memo.txt", "授業のメモ\n")
    case("memo", ["memo.txt"], [0, 0], [0, 0], [], [["memo.txt", "結果のファイルではありません"]])

    with open(os.path.join(HERE, "cases.json"), "w", encoding="utf-8") as f:
        json.dump(cases, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
