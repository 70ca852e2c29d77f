/*
 * Creates the main window's controls in two passes and then sets the tab order. The first pass
 * builds the fixed controls from the layout table and stores each in its member, with labels also
 * filed by number. The second builds the result table block by block from the layout's functions.
 * Cells go into three arrays indexed by trial number starting at 1, and each block is also
 * declared to screen readers as a table. The window owns every control; this object keeps only
 * pointers to them.
 */
#include "app/form1controls.h"

#include "app/form1layout.h"
#include "app/pixelart.h"

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using layout::ControlRow;

// The cells' 12 points, one pixel tighter between letters: the substitute gothic's digits are
// wider than the layout face's, and a distance such as "21.2" must fit between the cell's borders.
constexpr forms::Font kCellFont{layout::kCellPoints, false, -1.0};

// Takes the number after "Label", so "Label74" gives 74. A name without the prefix gives 0, the
// unused slot of m_labels.
int labelNumber(std::string_view name)
{
    constexpr std::string_view prefix = "Label";
    if (!name.starts_with(prefix))
        return 0;
    return std::stoi(std::string(name.substr(prefix.size())));
}

// kDefaultFont in a row means the window's default font; any other size becomes a layout font of
// that size, bold as the row says.
forms::Font fontOf(const ControlRow& row)
{
    return row.pointSize == layout::kDefaultFont ? forms::Font{} : forms::layoutFont(row.pointSize, row.bold);
}

// Joins lambdas into one visitor, so std::visit below picks a lambda by the type of the member
// pointer.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

Form1Controls::Form1Controls(forms::Window& window)
{
    buildFixedControls(window);
    buildResultTable(window);
    setTabOrder(window);
}

void Form1Controls::buildFixedControls(forms::Window& window)
{
    for (const ControlRow& row : layout::fixedControls()) {
        // Each lambda creates its kind of control, stores it in the member the row names and
        // returns it, so the start flags below apply to every kind alike.
        forms::Control* control = std::visit(
            Overloaded{
                [&](forms::CommandButton* Form1Controls::*member) -> forms::Control* {
                    auto& button = window.addButton(row.name, row.box, row.caption);
                    button.setFont(fontOf(row));
                    return this->*member = &button;
                },
                [&](forms::OptionButton* Form1Controls::*member) -> forms::Control* {
                    auto& option = window.addOption(row.name, row.box, row.caption);
                    option.setFont(fontOf(row));
                    // The selection comes from the kSelected start flag.
                    option.setValue(row.start & layout::kSelected);
                    return this->*member = &option;
                },
                [&](forms::Label* Form1Controls::*member) -> forms::Control* {
                    auto& label = window.addLabel(row.name, row.box, row.caption);
                    label.setFont(fontOf(row));
                    if (!row.back.isDefault())
                        label.setBackColor(row.back);
                    if (!row.fore.isDefault())
                        label.setForeColor(row.fore);
                    // Fixed labels are also filed by their number, so Label74 sits at m_labels[74]
                    // and Label() can find it.
                    m_labels[labelNumber(row.name)] = &label;
                    return this->*member = &label;
                },
                [&](forms::Picture* Form1Controls::*member) -> forms::Control* {
                    auto& picture = window.addPicture(row.name, row.box, forms::Window::Border::FixedSingle);
                    if (!row.back.isDefault())
                        picture.setBackColor(row.back);
                    if (!row.fore.isDefault())
                        picture.setForeColor(row.fore);
                    // The field gets its own scale of kFieldUnitsWide by kFieldUnitsHigh units.
                    picture.setUserScale(layout::kFieldUnitsWide, layout::kFieldUnitsHigh);
                    return this->*member = &picture;
                },
                [&](forms::Sprite* Form1Controls::*member) -> forms::Control* {
                    // Inside the walk field; the box is in twips of the field's inner area.
                    assert(Picture1 != nullptr);
                    // Picture1's row comes just before Picture2's in the layout table, so the
                    // field already exists when the sprite is added to it.
                    return this->*member = &window.addSprite(row.name, *Picture1, row.box, walkerSprite());
                },
                [&](forms::Line* Form1Controls::*member) -> forms::Control* {
                    // The box gives two end points: left and top, and left plus width and top plus
                    // height. Line1's box has height 0, which makes a horizontal line at 360
                    // running from 0 to 9720.
                    return this->*member = &window.addLine(row.name, row.box.left, row.box.top,
                                                           row.box.left + row.box.width, row.box.top + row.box.height);
                },
            },
            row.slot);
        // kDisabled and kHidden apply to any kind of control.
        if (row.start & layout::kDisabled)
            control->setEnabled(false);
        if (row.start & layout::kHidden)
            control->setVisible(false);
    }

    Picture1->setAccessibleName("歩行フィールド");
    Picture2->setAccessibleName("酔っぱらい");
    // Each readout is read by the caption beside it.
    window.nameReadout(*Label6, "ふらつき回数");
    window.nameReadout(*Label74, "距離の平均");
    window.nameReadout(*Label72, "第…回目");
    window.nameReadout(*Label2, "ｘ＝");
    window.nameReadout(*Label4, "ｙ＝");
}

// Row by row, left to right: a cell's right neighbour lies on top of it, so a wide kr cell keeps
// only its own column visible, and shows its text there, and every other cell shows its whole box.
void Form1Controls::buildResultTable(forms::Window& window)
{
    using namespace layout;
    // Row 0 holds the trial numbers, and rows 1 to 3 hold the x, y and distance cells. Trial
    // numbers run on across blocks as kBlockTrials * block + column + 1.
    for (int block = 0; block < kBlocks; ++block) {
        for (int row = 0; row < kRows; ++row) {
            const int top = rowTop(block, row);

            const int headingNumber = kHeadingLabels[block][row];
            forms::Label& heading = window.addLabel("Label" + std::to_string(headingNumber),
                                                    {kHeadingLeft, top, kHeadingWidth, kCellHeight}, kHeadingCaptions[row]);
            heading.setFont(forms::layoutFont(kHeadingPoints));
            m_labels[headingNumber] = &heading;

            for (int column = 0; column < kBlockTrials; ++column) {
                const int trial = kBlockTrials * block + column + 1;
                // Only the distance cells of the trials that isWideCell names are wide.
                const bool wide = row == 3 && isWideCell(trial);
                const forms::TwipsRect box{cellLeft(column), top, wide ? kWideCellWidth : kCellWidth, kCellHeight};

                if (row == 0) {
                    // Header labels take their number from headerLabel rather than from the trial,
                    // and they go into m_labels, not into a cell array.
                    const int number = headerLabel(trial);
                    forms::Label& header = window.addLabel("Label" + std::to_string(number), box, std::to_string(trial));
                    header.setFont(forms::layoutFont(kHeadingPoints));
                    m_labels[number] = &header;
                    continue;
                }

                forms::Label& cell =
                    window.addLabel(std::string(kArrayNames[row]) + "(" + std::to_string(trial) + ")", box);
                if (wide)
                    cell.setVisibleWidth(kWideCellVisibleWidth);
                cell.setFont(kCellFont);
                cell.setBackColor(forms::Colour::rgb(255, 255, 255));
                cell.setAccessibleName(std::string(kCellSpeech[row]) + " " + std::to_string(trial) + "回目");
                // Row 1 goes to m_xz, row 2 to m_yz and row 3 to m_kr, each at index trial.
                Cells& cells = row == 1 ? m_xz : row == 2 ? m_yz : m_kr;
                cells[trial] = &cell;
            }
        }
    }
    // For screen readers, each block is a table: the trial numbers head its columns, the
    // headings its rows.
    for (int block = 0; block < kBlocks; ++block) {
        // Each accessible row starts with its heading label, followed by one control per trial of
        // the block, giving kBlockTrials + 1 entries.
        std::vector<std::vector<forms::Control*>> rows(kRows);
        for (int row = 0; row < kRows; ++row) {
            rows[row].push_back(m_labels[kHeadingLabels[block][row]]);
            for (int column = 0; column < kBlockTrials; ++column) {
                const int trial = kBlockTrials * block + column + 1;
                rows[row].push_back(row == 0 ? m_labels[headerLabel(trial)]
                                             : (row == 1 ? m_xz : row == 2 ? m_yz : m_kr)[trial]);
            }
        }
        // The table is named by the block's first and last trial; block 0 runs from 1 to
        // kBlockTrials.
        window.setAccessibleTable("結果 " + std::to_string(kBlockTrials * block + 1) + "〜" +
                                      std::to_string(kBlockTrials * (block + 1)) + "回目",
                                  rows);
    }
}

void Form1Controls::setTabOrder(forms::Window& window)
{
    // The walk field first, so it holds the focus when the window opens.
    forms::Control* const order[] = {Picture1, Picture2, Command3, Command4, Option1, Option2,
                                     Command5, Command6, Command7, Command8};
    window.setTabOrder(order);
    Picture1->SetFocus();
}

forms::Label* Form1Controls::Label(int number) const
{
    // A number outside 1 to 76 fails the assert. A number in range for which no label was made
    // gives nullptr, since the array starts zeroed.
    assert(number >= 1 && number <= kLabels);
    return m_labels[number];
}

forms::Label* Form1Controls::xz(int n) const
{
    // Index 0 of each cell array stays nullptr; n is a trial number, not a column.
    assert(n >= 1 && n <= kTrials);
    return m_xz[n];
}

forms::Label* Form1Controls::yz(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_yz[n];
}

forms::Label* Form1Controls::kr(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_kr[n];
}

} // namespace app
