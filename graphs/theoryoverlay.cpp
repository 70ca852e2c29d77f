#include "graphs/theoryoverlay.h"

#include "stats/theory.h"

namespace graphs {

namespace {

constexpr int kMarkColour = 12;        // QBColor: light red
constexpr double kBaseline = 35;       // the bars' count 0
constexpr double kMarkInset = 0.1;     // the marks stop short of the bars' edges, so neighbours stay apart
constexpr double kLabelMarginPx = 6.0; // between the label and the picture's right edge

const rw::stats::Expectation& expectationOf(rw::Mode mode)
{
    // The main window's trials: 30 staggers on its edged field. Exact, and quick to work out, but
    // no need to do it twice.
    static const rw::stats::Expectation planar = rw::stats::TheoryOf(rw::Mode::Planar, rw::Field::Edged).expectation();
    static const rw::stats::Expectation linear = rw::stats::TheoryOf(rw::Mode::Linear, rw::Field::Edged).expectation();
    return mode == rw::Mode::Planar ? planar : linear;
}

} // namespace

double ExpectedCount(rw::Mode mode, int k, int trials)
{
    return trials * expectationOf(mode).counters.at(static_cast<size_t>(k));
}

TheoryOverlay::TheoryOverlay(forms::Picture& picture, rw::Mode mode, int classes, double labelTop)
    : m_picture(picture), m_mode(mode), m_classes(classes), m_labelTop(labelTop)
{
    m_picture.setLayer([this] { drawMarks(); });
}

void TheoryOverlay::setTrials(int trials)
{
    m_trials = trials;
    m_picture.updateLayer();
}

std::string TheoryOverlay::label() const
{
    return "赤：理論値（" + std::to_string(m_trials) + "回）";
}

TheoryOverlay::Box TheoryOverlay::labelBox() const
{
    const double width = m_picture.TextWidth(label());
    const double right = m_picture.ScaleWidth() - kLabelMarginPx * m_picture.PixelWidth();
    return {right - width, m_labelTop, width, m_picture.TextHeight()};
}

void TheoryOverlay::drawMarks() const
{
    forms::Picture& p = m_picture;
    const forms::Colour red = forms::QBColor(kMarkColour);
    // Two pixels thick, from the height of the expected count down, so that a mark reads well over
    // a bar as well.
    const double onePixel = p.PixelHeight();
    for (int k = 0; k < m_classes; ++k) {
        const double top = kBaseline - ExpectedCount(m_mode, k, m_trials);
        p.Box({3 + k + kMarkInset, top}, {4 + k - kMarkInset, top + onePixel}, red, true);
    }
    const forms::Colour fore = p.ForeColor();
    p.setForeColor(red);
    const Box box = labelBox();
    p.printAt(box.left, box.top, label());
    p.setForeColor(fore);
}

} // namespace graphs
