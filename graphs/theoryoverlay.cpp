#include "graphs/theoryoverlay.h"

#include "stats/walkstats.h"
#include "ui/picturearea.h"
#include "ui/qbcolor.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace graphs {

namespace {

constexpr int kMarkColour = 12;        // QBColor: light red
constexpr double kBaseline = 35;       // the bars' count 0
constexpr double kMarkInset = 0.1;     // the marks stop short of the bars' edges, so neighbours stay apart
constexpr double kLabelMarginPx = 6.0; // between the label and the picture's right edge

const rw::stats::Expectation& expectationOf(rw::Mode mode)
{
    // Exact, and quick to work out, but no need to do it twice.
    static const rw::stats::Expectation planar = rw::stats::Expect(rw::stats::FinalPositions(rw::Mode::Planar));
    static const rw::stats::Expectation linear = rw::stats::Expect(rw::stats::FinalPositions(rw::Mode::Linear));
    return mode == rw::Mode::Planar ? planar : linear;
}

} // namespace

double ExpectedCount(rw::Mode mode, int k, int trials)
{
    return trials * expectationOf(mode).counters.at(static_cast<size_t>(k));
}

TheoryOverlay::TheoryOverlay(ui::PictureArea& picture, rw::Mode mode, int classes, double labelTop)
    : QWidget(picture.childArea()), m_picture(picture), m_mode(mode), m_classes(classes), m_labelTop(labelTop)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture.childArea()->rect());
    hide();
}

void TheoryOverlay::setTrials(int trials)
{
    m_trials = trials;
    update();
}

QString TheoryOverlay::label() const
{
    return QStringLiteral("赤：理論値（%1回）").arg(m_trials);
}

QRectF TheoryOverlay::labelBox() const
{
    const double unitsPerPixel = m_picture.scaleWidth() / m_picture.innerRect().width();
    const double width = QFontMetricsF(m_picture.font(), &m_picture).horizontalAdvance(label()) * unitsPerPixel;
    const double right = m_picture.scaleWidth() - kLabelMarginPx * unitsPerPixel;
    return QRectF(right - width, m_labelTop, width, m_picture.textLineHeight());
}

void TheoryOverlay::drawMarks() const
{
    ui::PictureArea& p = m_picture;
    const QColor red = ui::QBColor(kMarkColour);
    // Two pixels thick, from the height of the expected count down, so that a mark reads well over
    // a bar as well.
    const double onePixel = p.scaleHeight() / p.innerRect().height();
    for (int k = 0; k < m_classes; ++k) {
        const double top = kBaseline - ExpectedCount(m_mode, k, m_trials);
        p.Box({3 + k + kMarkInset, top}, {4 + k - kMarkInset, top + onePixel}, red, true);
    }
    const QColor fore = p.foreColor();
    p.setForeColor(red);
    const QRectF box = labelBox();
    p.printAt(box.left(), box.top(), label());
    p.setForeColor(fore);
}

QImage TheoryOverlay::composed() const
{
    QImage layer = m_picture.image().copy();
    m_picture.drawOnLayer(layer, [this] { drawMarks(); });
    return layer;
}

void TheoryOverlay::paintEvent(QPaintEvent* event)
{
    // The chart draws into the picture's image on every activation: lay the marks over it anew.
    const QImage& image = m_picture.image();
    if (m_composedFrom != image.cacheKey() || m_composedTrials != m_trials) {
        m_composed = composed();
        m_composedFrom = image.cacheKey();
        m_composedTrials = m_trials;
    }
    // On the device pixels the picture paints its own image on, at any device pixel ratio.
    QPainter painter(this);
    ui::PictureArea::paintImage(painter, rect(), m_composed, event->region(), m_picture.backColor());
}

} // namespace graphs
