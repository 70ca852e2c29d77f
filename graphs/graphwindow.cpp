#include "graphs/graphwindow.h"

#include "graphs/chart.h"
#include "ui/controls.h"

#include <QPushButton>

namespace graphs {

GraphWindow::GraphWindow(const QString& caption, const ui::TwipsRect& innerArea,
                         std::span<const float, rw::kCounterCount> dosu, double scaleWidth, QWidget* parent)
    : ui::FormWindow(caption, innerArea, parent)
    , m_dosu(dosu)
{
    Picture1 = makeChartPicture(this, scaleWidth);
    Command1 = ui::makeButton(this, ui::TwipsRect{6600, 0, 975, 375}, QStringLiteral("閉じる"));
    Line1 = new ui::LineControl(this, 0, 360, 7560, 360);
    // A line lies under the controls, as it overlaps the button's bottom row.
    Line1->lower();

    connect(Command1, &QPushButton::clicked, this, &GraphWindow::Command1_Click);
}

void GraphWindow::Command1_Click()
{
    Unload();
}

} // namespace graphs
