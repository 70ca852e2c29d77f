#pragma once

// The main window's layout as data: the fixed controls, one row each, and the rules that place
// the result table's 51 columns. Places and sizes are in twips from the window's inner area.

#include "app/form1controls.h"
#include "forms/types.h"

#include <span>
#include <variant>

namespace app::layout {

// The member of Form1Controls a row's control goes into; its type is the control's kind.
using Slot = std::variant<forms::CommandButton* Form1Controls::*, forms::OptionButton* Form1Controls::*,
                          forms::Label* Form1Controls::*, forms::Picture* Form1Controls::*,
                          forms::Sprite* Form1Controls::*, forms::Line* Form1Controls::*>;

inline constexpr forms::Colour kDefaultColour{}; // the platform's colour for that kind of control
inline constexpr double kDefaultFont = 0.0;

enum StartFlag : unsigned { kNone = 0, kDisabled = 1, kHidden = 2, kSelected = 4 };

struct ControlRow {
    const char* name;
    Slot slot;
    // Twips from the window's inner area; for the sprite, from the walk field's inner area. A line
    // runs from (left, top) to (left + width, top + height).
    forms::TwipsRect box;
    const char* caption; // UTF-8
    double pointSize;
    bool bold;
    forms::Colour back;
    forms::Colour fore;
    unsigned start; // StartFlag bits
};

// The window's inner area on the screen; the start-up places the other windows around it.
inline constexpr forms::TwipsRect kInnerArea{2910, 1485, 9630, 9345};

// Every control but the result table, in creation order, which is stacking order.
std::span<const ControlRow> fixedControls();

// The walk field: 36 units across and 40 down its inner area.
inline constexpr double kFieldUnitsWide = 36.0;
inline constexpr double kFieldUnitsHigh = 40.0;

// The result table: three blocks of 17 trials, each with a row of trial numbers and the rows
// xz, yz and kr, every row led by a heading.
inline constexpr int kBlocks = 3;
inline constexpr int kBlockTrials = 17;
static_assert(kBlocks * kBlockTrials == Form1Controls::kTrials);
inline constexpr int kRows = 4; // trial numbers, xz, yz, kr
inline constexpr int kCellWidth = 495;
inline constexpr int kWideCellWidth = 615; // reaches 120 twips into the cell to its right
// What stays visible of a wide cell under its right neighbour, its text centred there: the usual
// cell's width, up to and with the neighbour's left border.
inline constexpr int kWideCellVisibleWidth = kCellWidth;
inline constexpr int kCellHeight = 375;
inline constexpr int kHeadingLeft = 120;
inline constexpr int kHeadingWidth = 1215;
// The gothic's sizes in points: the headings and trial numbers, and the cells.
inline constexpr double kHeadingPoints = 14.25;
inline constexpr double kCellPoints = 12.0;

// block 0 to 2, row 0 to 3.
constexpr int rowTop(int block, int row)
{
    return 480 + 1560 * block + 360 * row;
}

// Cells are 480 apart but 495 wide, so neighbours share their border line. column 0 to 16.
constexpr int cellLeft(int column)
{
    return 1320 + 480 * column;
}

// The distance cells of these trials are wider than the others.
constexpr bool isWideCell(int trial)
{
    return trial == 41 || trial == 47 || trial == 50;
}

inline constexpr const char* kHeadingCaptions[kRows] = {"回　数", "ｘ座標", "ｙ座標", "距　離"};
inline constexpr int kHeadingLabels[kBlocks][kRows] = {{7, 8, 9, 10}, {34, 33, 32, 31}, {49, 50, 51, 52}};
// Per row: the label array of its cells, and what a screen reader says for a cell before the trial.
inline constexpr const char* kArrayNames[kRows] = {"", "xz", "yz", "kr"};
inline constexpr const char* kCellSpeech[kRows] = {"", "ｘ座標", "ｙ座標", "距離"};

// The labels with the trial numbers are numbered in stretches, some counting down: each stretch
// starts at a trial with a label number and runs until the next stretch begins.
struct HeaderStretch {
    int firstTrial;
    int firstLabel;
    int step;
};
inline constexpr HeaderStretch kHeaderStretches[] = {
    {1, 11, +1}, {11, 30, -1}, {18, 23, -1}, {21, 48, -1}, {28, 35, +1}, {35, 53, +1}, {38, 69, -1}, {45, 56, +1},
};

// The number of the label that shows the trial number; trial 1 to 51.
constexpr int headerLabel(int trial)
{
    int label = 0;
    for (const HeaderStretch& stretch : kHeaderStretches) {
        if (trial >= stretch.firstTrial)
            label = stretch.firstLabel + stretch.step * (trial - stretch.firstTrial);
    }
    return label;
}

} // namespace app::layout
