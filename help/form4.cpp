#include "help/form4.h"

namespace help {

// Printed exactly as they stand, leading ideographic spaces included. Each entry is printed as
// one piece, even where a word runs on into the next line (lines 3, 10, 15 and 22).
const std::array<std::string_view, kHelpLineCount> kHelpText{
    "　【問　　題】",
    "　　　　　　　　酔っぱらいは前後左右見境なくふらつきます。",
    "　　　　　　　　酔っぱらいは目的地にたどり着こうと歩き回っているうちに何度も同じとこ",
    "　　　　　　　ろに戻って来てしまったりするものです。",
    "　　　　　　　　今、酔っぱらいがｘｙ座標座標平面上の原点にいるとします。",
    "　　　　　　　　原点を出発して３０回ふらつくとき、３０回目に酔っぱらいがいる位置は、",
    "　　　　　　　出発点である原点からどれくらい離れてしまっているのでしょうか。",
    "　　　　　　　　ただし、酔っぱらいは上下左右の４方向にふらつき、一回のふらつきでの",
    "　　　　　　　移動距離は１であるとします。",
    "　　　　　　　　また、酔っぱらいが左右の２方向だけにふらつき、ｘ軸上を移動するとした",
    "　　　　　　　らどうでしょうか。",

    "　【操作方法】",
    "　　　　　　　■４方向のふらつきの場合は、チェックボックス［平行移動］をクリックします。",
    "　　　　　　　■２方向のふらつきの場合は、チェックボックス［直線移動］をクリックします。",
    "　　　　　　　（４方向のふらつきと２方向のふらつきのチェンジには、［初期化］ボタンをク",
    "　　　　　　　　リックします。）",
    "　　　　　　　　［実験開始］ボタンをクリックすると、酔っぱらいのふらつきが始まります。",
    "　　　　　　　　　（ただし、ふらつき開始までに少し時間がかかります。）",
    "　　　　　　　　［実験停止］ボタンをクリックすると、酔っぱらいのふらつきが止まります。",
    "　　　　　　　　　（ただし、ふらつき停止までに少し時間がかかります。）",
    "　　　　　　　　［グラフ表示］ボタンをクリックすると、グラフが表示されます。",
    "　　　　　　　　　（ただし、４方向のふらつきの場合の横軸は３０回ふらついたときに酔っ",
    "　　　　　　　　　　ぱらいがいる位置と原点との距離で、２方向のふらつきの場合の横軸",
    "　　　　　　　　　　は３０回ふらついたときに酔っぱらいがいる位置のｘ座標になります。）",
};

Form4::Form4(forms::Runtime& runtime)
    : forms::Form(runtime, "Form4", " ランタダムウォーク＿ヘルプ（設問と操作方法）", {3480, 2235, 8550, 7320})
{
    forms::Window& w = window();
    Command1 = &w.addButton("Command1", {7560, 0, 855, 375}, "閉じる");
    Line1 = &w.addLine("Line1", 120, 360, 8400, 360);
    w.sendToBack(*Line1); // under the button's bottom row of pixels, as in the other windows
    Picture1 = &w.addPicture("Picture1", {120, 480, 8295, 6735});
    // The lines were written to fit the layouts' face, which is narrower than its substitutes:
    // condense the face just enough that the widest line ends inside the picture.
    Picture1->setFont(forms::layoutFont(11.25));
    Picture1->condenseFontToFit(kHelpText);
    Picture1->setForeColor(forms::QBColor(0));
    Picture1->setBackColor(forms::QBColor(15));

    // This window has no icon of its own.
    w.hideIcon();

    // The close button comes first in the tab order, so it holds the focus when the window opens.
    forms::Control* const order[] = {Command1, Picture1};
    w.setTabOrder(order);
    Command1->SetFocus();

    Command1->onClick([this] { Command1_Click(); });
}

void Form4::Command1_Click()
{
    Unload();
}

// Cleared first, so that however often the window is activated the text stands there once.
void Form4::Form_Activate()
{
    Picture1->Cls();
    Picture1->Print();
    for (int line = 0; line < kProblemLineCount; ++line)
        Picture1->Print(kHelpText[line]);
    Picture1->Print();
    for (int line = kProblemLineCount; line < kHelpLineCount; ++line)
        Picture1->Print(kHelpText[line]);
}

} // namespace help
