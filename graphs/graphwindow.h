#pragma once

#include "engine/walkdisplay.h"
#include "engine/walkstate.h"
#include "forms/form.h"
#include "graphs/theoryoverlay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace graphs {

// What the two chart windows share: the close button, the line under the button row, the chart
// picture and the counters they read; and their context menu, which lays what theory expects over
// the chart and copies or saves the picture. Each window adds its caption, its size, its tab order
// and its drawing.
class GraphWindow : public forms::Form {
public:
    forms::Picture* Picture1 = nullptr;
    forms::CommandButton* Command1 = nullptr;
    forms::Line* Line1 = nullptr;

    void Command1_Click();

    const TheoryOverlay& theory() const { return *m_overlay; }

protected:
    // The chart's own: its mode, the counters it shows from dosu(0), where the theory label stands.
    struct Theory {
        rw::Mode mode;
        int classes;
        double labelTop;
    };

    // dosu: the engine's counters, which outlive every window; recordedTrials: how many trials
    // they stand for. scaleWidth: the chart's user scale across (its height is 37 units in both
    // charts).
    GraphWindow(forms::Runtime& runtime, std::string_view name, std::string_view caption,
                const forms::TwipsRect& innerArea, std::span<const float, rw::kCounterCount> dosu,
                std::function<int()> recordedTrials, double scaleWidth, const Theory& theory);

    void windowManagerClose() override { Command1_Click(); }

    // The end of each drawing of the chart: the theory marks follow the counters just drawn.
    void chartDrawn();

    const std::span<const float, rw::kCounterCount> m_dosu;
    // The drawing's loop counters; they carry nothing from one activation to the next.
    int16_t i = 0;
    int16_t j = 0;

private:
    // The bars as a table for screen readers: each class and its count, and what theory expects
    // while the marks are shown.
    void describeBars();
    void copyImage();
    void saveImage();

    std::function<int()> m_recordedTrials;
    rw::Mode m_mode;
    int m_classes;
    std::unique_ptr<TheoryOverlay> m_overlay;
};

} // namespace graphs
