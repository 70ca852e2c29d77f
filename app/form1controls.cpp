#include "app/form1controls.h"

#include "app/form1layout.h"
#include "app/pixelart.h"
#include "app/spritepicture.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/picturearea.h"

#include <QPushButton>
#include <QRadioButton>

#include <cassert>
#include <string_view>

namespace app {
namespace {

using layout::ControlRow;

// The cells' 12 points, one pixel tighter between letters: the substitute gothic's digits are
// wider than the layout face's, and a distance such as "21.2" must fit between the cell's borders.
QFont cellFont()
{
    QFont font = ui::layoutFont(layout::kCellPoints);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.0);
    return font;
}

int labelNumber(const char* name)
{
    const std::string_view view(name);
    constexpr std::string_view prefix = "Label";
    if (!view.starts_with(prefix))
        return 0;
    return QString::fromLatin1(view.substr(prefix.size())).toInt();
}

void applyLook(QWidget* widget, const ControlRow& row)
{
    if (row.pointSize != layout::kDefaultFont)
        widget->setFont(ui::layoutFont(row.pointSize, row.bold));
}

void applyLook(ui::BorderedLabel* label, const ControlRow& row)
{
    applyLook(static_cast<QWidget*>(label), row);
    if (row.back != layout::kDefaultColour)
        label->setBackColor(QColor(row.back));
    if (row.fore != layout::kDefaultColour)
        label->setTextColor(QColor(row.fore));
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

Form1Controls::Form1Controls(QWidget& window)
{
    buildFixedControls(window);
    buildResultTable(window);
    setTabOrder();
}

void Form1Controls::buildFixedControls(QWidget& window)
{
    QWidget* const parent = &window;
    for (const ControlRow& row : layout::fixedControls()) {
        const QString caption = QString::fromUtf8(row.caption);
        QWidget* widget = std::visit(
            Overloaded{
                [&](QPushButton* Form1Controls::*member) -> QWidget* {
                    auto* button = ui::makeButton(parent, row.box, caption);
                    applyLook(button, row);
                    return this->*member = button;
                },
                [&](QRadioButton* Form1Controls::*member) -> QWidget* {
                    auto* option = ui::makeOption(parent, row.box, caption);
                    applyLook(option, row);
                    option->setChecked(row.start & layout::kSelected);
                    return this->*member = option;
                },
                [&](ui::BorderedLabel* Form1Controls::*member) -> QWidget* {
                    auto* label = new ui::BorderedLabel(parent, row.box, caption);
                    applyLook(label, row);
                    m_labels[labelNumber(row.name)] = label;
                    return this->*member = label;
                },
                [&](ui::PictureArea* Form1Controls::*member) -> QWidget* {
                    auto* picture = new ui::PictureArea(parent, row.box, ui::PictureArea::Border::FixedSingle);
                    if (row.back != layout::kDefaultColour)
                        picture->setBackColor(QColor(row.back));
                    if (row.fore != layout::kDefaultColour)
                        picture->setForeColor(QColor(row.fore));
                    picture->setUserScale(layout::kFieldUnitsWide, layout::kFieldUnitsHigh);
                    return this->*member = picture;
                },
                [&](SpritePicture* Form1Controls::*member) -> QWidget* {
                    // Inside the walk field; the box is in twips of the field's inner area.
                    assert(Picture1 != nullptr);
                    return this->*member = new SpritePicture(Picture1, row.box, walkerSprite());
                },
                [&](ui::LineControl* Form1Controls::*member) -> QWidget* {
                    return this->*member = new ui::LineControl(parent, row.box.left, row.box.top,
                                                               row.box.left + row.box.width, row.box.top + row.box.height);
                },
            },
            row.slot);
        widget->setObjectName(QString::fromLatin1(row.name));
        if (row.start & layout::kDisabled)
            widget->setEnabled(false);
        if (row.start & layout::kHidden)
            widget->setVisible(false);
    }

    Picture1->setAccessibleName(QStringLiteral("歩行フィールド"));
    Picture2->setAccessibleName(QStringLiteral("酔っぱらい"));
}

// Row by row, left to right: a cell's right neighbour lies on top of it, so a wide kr cell keeps
// only its own column visible, and shows its text there, and every other cell shows its whole box.
void Form1Controls::buildResultTable(QWidget& window)
{
    using namespace layout;
    for (int block = 0; block < kBlocks; ++block) {
        for (int row = 0; row < kRows; ++row) {
            const int top = rowTop(block, row);

            const int headingNumber = kHeadingLabels[block][row];
            auto* heading = new ui::BorderedLabel(&window, {kHeadingLeft, top, kHeadingWidth, kCellHeight},
                                                  QString::fromUtf8(kHeadingCaptions[row]));
            heading->setFont(ui::layoutFont(kHeadingPoints));
            heading->setObjectName(QStringLiteral("Label%1").arg(headingNumber));
            m_labels[headingNumber] = heading;

            for (int column = 0; column < kBlockTrials; ++column) {
                const int trial = kBlockTrials * block + column + 1;
                const bool wide = row == 3 && isWideCell(trial);
                const ui::TwipsRect box{cellLeft(column), top, wide ? kWideCellWidth : kCellWidth, kCellHeight};

                if (row == 0) {
                    const int number = headerLabel(trial);
                    auto* header = new ui::BorderedLabel(&window, box, QString::number(trial));
                    header->setFont(ui::layoutFont(kHeadingPoints));
                    header->setObjectName(QStringLiteral("Label%1").arg(number));
                    m_labels[number] = header;
                    continue;
                }

                auto* cell = new ui::BorderedLabel(&window, box);
                if (wide)
                    cell->setVisibleWidth(kWideCellVisibleWidth);
                cell->setFont(cellFont());
                cell->setBackColor(QColor(255, 255, 255));
                cell->setAccessibleName(QStringLiteral("%1 %2回目").arg(QString::fromUtf8(kCellSpeech[row])).arg(trial));
                cell->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(kArrayNames[row])).arg(trial));
                Cells& cells = row == 1 ? m_xz : row == 2 ? m_yz : m_kr;
                cells[trial] = cell;
            }
        }
    }
}

void Form1Controls::setTabOrder()
{
    // The walk field first, so it holds the focus when the window opens.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture2->setFocusPolicy(Qt::StrongFocus);
    QWidget* const order[] = {Picture1, Picture2, Command3, Command4, Option1, Option2, Command5, Command6, Command7, Command8};
    for (std::size_t k = 1; k < std::size(order); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
    Picture1->setFocus(Qt::OtherFocusReason);
}

ui::BorderedLabel* Form1Controls::Label(int number) const
{
    assert(number >= 1 && number <= kLabels);
    return m_labels[number];
}

ui::BorderedLabel* Form1Controls::xz(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_xz[n];
}

ui::BorderedLabel* Form1Controls::yz(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_yz[n];
}

ui::BorderedLabel* Form1Controls::kr(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_kr[n];
}

} // namespace app
