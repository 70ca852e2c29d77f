#pragma once

#include "engine/walkdisplay.h"
#include "engine/walkstate.h"
#include "ui/formwindow.h"
#include "ui/savefile.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <span>

class QAction;
class QPushButton;
namespace ui { class ContextMenu; class PictureArea; class LineControl; }

namespace graphs {

class TheoryOverlay;

// What the two chart windows share: the close button, the line under the button row, the chart
// picture and the counters they read; and their context menu, which lays what theory expects over
// the chart and copies or saves the picture. Each window adds its caption, its size, its tab order
// and its drawing.
class GraphWindow : public ui::FormWindow {
    Q_OBJECT

public:
    ui::PictureArea* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    ui::LineControl* Line1 = nullptr;

    void Command1_Click();

    // The picture as it is shown: its image at the screen's device pixel ratio, with the theory
    // marks when they are on.
    QImage shownImage() const;

    ui::ContextMenu& contextMenu() const { return *m_menu; }
    // Where "画像を保存..." asks and tells; the platform's dialogs unless a test gives its own.
    void setSaveDialogs(ui::SaveDialogs dialogs) { m_saveDialogs = std::move(dialogs); }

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
    GraphWindow(const QString& caption, const ui::TwipsRect& innerArea, std::span<const float, rw::kCounterCount> dosu,
                std::function<int()> recordedTrials, double scaleWidth, const Theory& theory, QWidget* parent);

    void windowManagerClose() override { Command1_Click(); }

    // The end of each drawing of the chart: the theory marks follow the counters just drawn.
    void chartDrawn();

    const std::span<const float, rw::kCounterCount> m_dosu;
    // The drawing's loop counters; they carry nothing from one activation to the next.
    int16_t i = 0;
    int16_t j = 0;

private:
    void showTheory(bool on);
    void copyImage();
    void saveImage();

    std::function<int()> m_recordedTrials;
    TheoryOverlay* m_overlay = nullptr;
    ui::ContextMenu* m_menu = nullptr;
    ui::SaveDialogs m_saveDialogs = ui::SaveDialogs::platform();
};

} // namespace graphs
