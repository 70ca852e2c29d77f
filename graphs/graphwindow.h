#pragma once

#include "engine/walkstate.h"
#include "ui/formwindow.h"

#include <cstdint>
#include <span>

class QPushButton;
namespace ui { class PictureArea; class LineControl; }

namespace graphs {

// What the two chart windows share: the close button, the line under the button row, the chart
// picture and the counters they read. Each window adds its caption, its size, its tab order and
// its drawing.
class GraphWindow : public ui::FormWindow {
    Q_OBJECT

public:
    ui::PictureArea* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    ui::LineControl* Line1 = nullptr;

    void Command1_Click();

protected:
    // dosu: the engine's counters, which outlive every window. scaleWidth: the chart's user scale
    // across (its height is 37 units in both charts).
    GraphWindow(const QString& caption, const ui::TwipsRect& innerArea, std::span<const float, rw::kCounterCount> dosu,
                double scaleWidth, QWidget* parent);

    void windowManagerClose() override { Command1_Click(); }

    const std::span<const float, rw::kCounterCount> m_dosu;
    // The drawing's loop counters; they carry nothing from one activation to the next.
    int16_t i = 0;
    int16_t j = 0;
};

} // namespace graphs
