/*
 * Lists the main window's fixed controls in the order Form1Controls creates them. Each row gives
 * the name, the member, the box in twips, the caption, the point size, bold, the back and fore
 * colours, and the start flags. The result table is built elsewhere from the layout's functions.
 * For the controls run control governs, the start flags come from the engine's table of controls
 * usable at load, so the window and the engine start from the same states. The static checks at
 * the end pin headerLabel's numbering at the block edges.
 */
#include "app/form1layout.h"

#include "engine/runpanel.h"

namespace app::layout {
namespace {

// The start flags of a control whose usable flag run control decides: unusable where the engine's
// table of the layout's flags (rw::kUsableAtLoad) says so, which the windowless stand-ins read too.
constexpr unsigned startOf(rw::Control control, unsigned others = kNone)
{
    // For example, startOf(rw::Control::Option1, kSelected) is kSelected alone when Option1 is
    // usable at load, and kDisabled | kSelected otherwise. It is evaluated at compile time.
    return (rw::UsableAtLoad(control) ? kNone : kDisabled) | others;
}

// Rows with kDefaultColour keep the control's own colour. The walk field Picture1 uses these two
// colours, drawing white on black.
constexpr forms::Colour kWhite = forms::Colour::rgb(255, 255, 255);
constexpr forms::Colour kBlack = forms::Colour::rgb(0, 0, 0);

// Creation order is stacking order. Line1 comes first so that the top row's buttons and banner
// cover it where they overlap its pixel row; it shows only in the gaps between them.
const ControlRow kFixedControls[] = {
    {"Line1", &Form1Controls::Line1, {0, 360, 9720, 0}, "", kDefaultFont, false, kDefaultColour, kDefaultColour, kNone},
    {"Command3", &Form1Controls::Command3, {0, 0, 855, 375}, "終了", kDefaultFont, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command3)},
    {"Label70", &Form1Controls::Label70, {2040, 0, 5535, 375}, "酔っぱらいの足どり(ランダムウォーク)", 15.75, true,
     forms::Colour::rgb(0, 255, 0), kDefaultColour, kNone},
    {"Command8", &Form1Controls::Command8, {7920, 0, 855, 375}, "HELP", kDefaultFont, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command8)},
    {"Command4", &Form1Controls::Command4, {8760, 0, 855, 375}, "初期化", kDefaultFont, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command4)},

    {"Picture1", &Form1Controls::Picture1, {2880, 5280, 3975, 3375}, "", kDefaultFont, false, kBlack, kWhite, kNone},
    {"Picture2", &Form1Controls::Picture2, {1631, 1243, 615, 630}, "", kDefaultFont, false, kDefaultColour, kDefaultColour, kNone},

    {"Label5", &Form1Controls::Label5, {480, 5400, 1935, 375}, "ふらつき回数", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label6", &Form1Controls::Label6, {840, 5880, 1215, 975}, "", 45.0, true, kWhite, kDefaultColour, kNone},
    {"Label75", &Form1Controls::Label75, {480, 7200, 1935, 375}, "距離の平均", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label74", &Form1Controls::Label74, {840, 7680, 1215, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label71", &Form1Controls::Label71, {7200, 5400, 735, 375}, "第", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label72", &Form1Controls::Label72, {7920, 5400, 615, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label73", &Form1Controls::Label73, {8520, 5400, 735, 375}, "回目", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label1", &Form1Controls::Label1, {2880, 8760, 975, 375}, "ｘ＝", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label2", &Form1Controls::Label2, {3840, 8760, 855, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label3", &Form1Controls::Label3, {5040, 8760, 975, 375}, "ｙ＝", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label4", &Form1Controls::Label4, {6000, 8760, 855, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},

    {"Label76", &Form1Controls::Label76, {7080, 6120, 2295, 495}, "　クリック後、開始までに、少し時間がかかります．．．", 9.75, false,
     forms::Colour::rgb(255, 255, 0), kBlack, kNone},
    {"Command6", &Form1Controls::Command6, {7440, 6600, 1575, 615}, "実験開始", 12.0, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command6)},
    {"Command7", &Form1Controls::Command7, {7440, 7320, 1575, 615}, "実験停止", 12.0, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command7)},
    {"Command5", &Form1Controls::Command5, {720, 8400, 1455, 615}, "グラフ表示", 11.25, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command5)},
    {"Option1", &Form1Controls::Option1, {7560, 8160, 1215, 255}, rw::kPlanarCaption, 11.25, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Option1, kSelected)},
    {"Option2", &Form1Controls::Option2, {7560, 8640, 1215, 255}, rw::kLinearCaption, 11.25, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Option2)},

    {"Command1", &Form1Controls::Command1, {2160, 5880, 615, 495}, "実験開始", 12.0, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command1, kHidden)},
    {"Command2", &Form1Controls::Command2, {2160, 6360, 615, 495}, "実験準備", 12.0, false, kDefaultColour, kDefaultColour,
     startOf(rw::Control::Command2, kHidden)},
};

} // namespace

std::span<const ControlRow> fixedControls()
{
    // A view on the static table, valid for the whole program. Callers walk it in order, and that
    // order is the stacking order.
    return kFixedControls;
}

// Trial numbers do not map to label numbers in order: trial 17 is Label24, trial 18 is Label23,
// and trial 51 is Label62. Any change to headerLabel that moves these fails the build here.
static_assert(headerLabel(1) == 11 && headerLabel(17) == 24 && headerLabel(18) == 23 && headerLabel(34) == 41);
static_assert(headerLabel(38) == 69 && headerLabel(44) == 63 && headerLabel(51) == 62);

} // namespace app::layout
