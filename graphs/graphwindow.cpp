/*
 * Base window for the frequency charts. The constructor builds the chart picture, the close
 * button, the rule under it, the theory overlay and the menu. A subclass draws its bars in
 * Form_Activate and then calls chartDrawn. chartDrawn passes the current trial count to the
 * overlay and rebuilds the text table of the bars. Turning the theory layer on or off rebuilds
 * that table too.
 */
#include "graphs/graphwindow.h"

#include "graphs/chart.h"
#include "engine/walkrule.h"

#include <string>
#include <vector>

namespace graphs {

GraphWindow::GraphWindow(forms::Runtime& runtime, std::string_view name, std::string_view caption,
                         const forms::TwipsRect& innerArea, std::span<const float, rw::kCounterCount> dosu,
                         std::function<int()> recordedTrials, double scaleWidth, const Theory& theory)
    : forms::Form(runtime, name, caption, innerArea), m_dosu(dosu), m_recordedTrials(std::move(recordedTrials)),
      m_mode(theory.mode), m_classes(theory.classes)
{
    forms::Window& w = window();
    Picture1 = &makeChartPicture(w, scaleWidth);
    Command1 = &w.addButton("Command1", {6600, 0, 975, 375}, "閉じる");
    Line1 = &w.addLine("Line1", 0, 360, 7560, 360);
    // A line lies under the controls, as it overlaps the button's bottom row.
    w.sendToBack(*Line1);

    Command1->onClick([this] { Command1_Click(); });

    // Must be built here, once Picture1 exists: chartDrawn dereferences m_overlay on every
    // activation.
    m_overlay = std::make_unique<TheoryOverlay>(*Picture1, theory.mode, theory.classes, theory.labelTop);
    w.addMenuCheck("理論値を重ねる", [this](bool on) {
        // Redescribing right after the toggle keeps the table's theory column in step with what is
        // visible.
        Picture1->setLayerVisible(on);
        describeBars();
    });
    w.addMenuSeparator();
    w.addMenuEntry("画像をコピー", forms::Shortcut::Copy, [this] { copyImage(); });
    w.addMenuEntry("画像を保存...", forms::Shortcut::Save, [this] { saveImage(); });
}

void GraphWindow::Command1_Click()
{
    Unload();
}

void GraphWindow::chartDrawn()
{
    // The trial count is read again on each draw, so the expected counts follow the trials
    // recorded so far.
    m_overlay->setTrials(m_recordedTrials());
    describeBars();
}

void GraphWindow::describeBars()
{
    const bool planar = m_mode == rw::Mode::Planar;
    const bool theory = Picture1->LayerVisible();
    std::vector<std::vector<std::string>> rows{{planar ? "距離" : "ｘ座標", "度数"}};
    if (theory)
        rows[0].push_back("理論値");
    // One header row plus one row per class, 0 to m_classes-1; the theory column is added only
    // while the layer shows.
    for (int k = 0; k < m_classes; ++k) {
        // In linear mode a counter index k is labelled k - rw::kOrigin. The count is cut to an
        // int.
        std::vector<std::string> row{planar ? std::string(rw::kPlanarClassLabels[std::size_t(k)]) : std::to_string(k - rw::kOrigin),
                                     std::to_string(int(m_dosu[std::size_t(k)]))};
        if (theory)
            row.push_back(decimalText(ExpectedCount(m_mode, k, m_recordedTrials()), 1));
        rows.push_back(std::move(row));
    }
    window().describe(*Picture1, "度数", rows);
}

void GraphWindow::copyImage()
{
    runtime().copyPicture(*Picture1, "画像をコピーできませんでした。「画像を保存...」は使えます。");
}

void GraphWindow::saveImage()
{
    runtime().saveFile(window(), "画像を保存", "ランダムウォーク-グラフ", "png", "PNG 画像 (*.png)",
                       [this] { return runtime().picturePng(*Picture1); });
}

} // namespace graphs
