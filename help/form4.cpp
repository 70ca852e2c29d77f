#include "help/form4.h"

#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/picturearea.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace help {

// Printed exactly as they stand, leading ideographic spaces included. Each entry is printed as
// one piece, even where a word runs on into the next line (lines 3, 10, 15 and 22).
const std::array<QStringView, kHelpLineCount> kHelpText{
    u"　【問　　題】",
    u"　　　　　　　　酔っぱらいは前後左右見境なくふらつきます。",
    u"　　　　　　　　酔っぱらいは目的地にたどり着こうと歩き回っているうちに何度も同じとこ",
    u"　　　　　　　ろに戻って来てしまったりするものです。",
    u"　　　　　　　　今、酔っぱらいがｘｙ座標座標平面上の原点にいるとします。",
    u"　　　　　　　　原点を出発して３０回ふらつくとき、３０回目に酔っぱらいがいる位置は、",
    u"　　　　　　　出発点である原点からどれくらい離れてしまっているのでしょうか。",
    u"　　　　　　　　ただし、酔っぱらいは上下左右の４方向にふらつき、一回のふらつきでの",
    u"　　　　　　　移動距離は１であるとします。",
    u"　　　　　　　　また、酔っぱらいが左右の２方向だけにふらつき、ｘ軸上を移動するとした",
    u"　　　　　　　らどうでしょうか。",

    u"　【操作方法】",
    u"　　　　　　　■４方向のふらつきの場合は、チェックボックス［平行移動］をクリックします。",
    u"　　　　　　　■２方向のふらつきの場合は、チェックボックス［直線移動］をクリックします。",
    u"　　　　　　　（４方向のふらつきと２方向のふらつきのチェンジには、［初期化］ボタンをク",
    u"　　　　　　　　リックします。）",
    u"　　　　　　　　［実験開始］ボタンをクリックすると、酔っぱらいのふらつきが始まります。",
    u"　　　　　　　　　（ただし、ふらつき開始までに少し時間がかかります。）",
    u"　　　　　　　　［実験停止］ボタンをクリックすると、酔っぱらいのふらつきが止まります。",
    u"　　　　　　　　　（ただし、ふらつき停止までに少し時間がかかります。）",
    u"　　　　　　　　［グラフ表示］ボタンをクリックすると、グラフが表示されます。",
    u"　　　　　　　　　（ただし、４方向のふらつきの場合の横軸は３０回ふらついたときに酔っ",
    u"　　　　　　　　　　ぱらいがいる位置と原点との距離で、２方向のふらつきの場合の横軸",
    u"　　　　　　　　　　は３０回ふらついたときに酔っぱらいがいる位置のｘ座標になります。）",
};

Form4::Form4(QWidget* parent)
    : ui::FormWindow(QStringLiteral(" ランタダムウォーク＿ヘルプ（設問と操作方法）"), {3480, 2235, 8550, 7320}, parent)
{
    Command1 = ui::makeButton(this, {7560, 0, 855, 375}, QStringLiteral("閉じる"));
    Line1 = new ui::LineControl(this, 120, 360, 8400, 360);
    Line1->lower(); // under the button's bottom row of pixels, as in the other windows
    Picture1 = new ui::PictureArea(this, {120, 480, 8295, 6735});
    // The lines were written to fit the layouts' face, which is narrower than its substitutes:
    // condense the face just enough that the widest line ends inside the picture.
    std::array<QString, kHelpLineCount> lines;
    std::transform(kHelpText.begin(), kHelpText.end(), lines.begin(), [](QStringView line) { return line.toString(); });
    Picture1->setFont(ui::condensedToFit(ui::layoutFont(11.25), lines, Picture1->innerRect().width()));
    Picture1->setForeColor(Qt::black);
    Picture1->setBackColor(Qt::white);

    // This window has no icon of its own; an empty pixmap keeps the program's icon off it.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));

    // The close button comes first in the tab order, so it holds the focus when the window opens.
    setTabOrder(Command1, Picture1);
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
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
        Picture1->Print(kHelpText[line].toString());
    Picture1->Print();
    for (int line = kProblemLineCount; line < kHelpLineCount; ++line)
        Picture1->Print(kHelpText[line].toString());
}

} // namespace help
