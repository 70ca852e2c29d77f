#!/usr/bin/env python3
"""A class's hand-ins as they arrive, for the README's pictures and the measuring scripts: 35
pupils, each named, 30 of them in a learning platform's "download all" (a ZIP with a folder for each
pupil), five in a chat where each pasted block follows the pupil's name; and beside them a copy one
pupil took during the run (the beginning of a file in the ZIP) and a note that is no results. The
pupils' trials are the simulator's runs, written as the program writes them.

    docs/classhandins.py RANDOMWALK_SIM OUT_DIR
writes OUT_DIR/提出物.zip, OUT_DIR/チャット.txt, OUT_DIR/途中のコピー.txt and OUT_DIR/メモ.txt.
"""
import io
import os
import sys
import zipfile

# The hand-in fixtures' own way of making pupils' results.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "pool", "handins"))
from make import copied, runs, saved  # noqa: E402

FAMILY = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤", "吉田", "山田", "佐々木",
          "山口", "松本", "井上", "木村", "林", "斎藤", "清水", "山崎", "森", "池田", "橋本", "阿部", "石川", "山下",
          "中島", "石井", "小川", "前田", "岡田", "長谷川", "藤田", "後藤"]
GIVEN = ["陽翔", "結菜", "蓮", "陽葵", "湊", "凛", "大翔", "芽依", "悠真", "葵", "樹", "結衣", "奏太", "咲良",
         "颯", "美桜", "律", "心春", "朝陽", "紬", "蒼", "杏", "陸", "澪", "新", "柚希", "暖", "彩葉", "碧", "日葵",
         "大和", "莉子", "海斗", "花", "瑛太"]


def main():
    sim, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    planar = runs(sim, "planar", 35, 2026)
    names = [f"{FAMILY[k]} {GIVEN[k]}" for k in range(35)]
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for k in range(30):
            info = zipfile.ZipInfo(f"{names[k]}_{2601 + k}_assignsubmission_file_/ランダムウォーク-20261215-09{k:02d}00.csv",
                                   date_time=(2026, 12, 15, 9, 30, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, saved("planar", planar[k]))
    with open(os.path.join(out, "提出物.zip"), "wb") as f:
        f.write(buffer.getvalue())
    chat = ""
    for k in range(30, 35):
        chat += f"{names[k]} 10:{k:02d}\n" + copied("planar", planar[k]) + "\n"
    with open(os.path.join(out, "チャット.txt"), "w", encoding="utf-8") as f:
        f.write(chat)
    with open(os.path.join(out, "途中のコピー.txt"), "w", encoding="utf-8") as f:
        f.write(copied("planar", planar[3][:20]))
    with open(os.path.join(out, "メモ.txt"), "w", encoding="utf-8") as f:
        f.write("授業のメモ\n")


if __name__ == "__main__":
    main()
