#include "ui/devicegrid.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A scaled coordinate meant to land exactly on a half can come out a hair to either side of it,
// depending on how it was summed (at a ratio of 1.1 a neighbour's own origin plus 0, or ours plus
// its offset). Nudging every value the same tiny way keeps both on the same side of the half, so
// neighbours agree on the edge they share.
constexpr double kNudge = 1e-7;

int roundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5 + kNudge));
}

} // namespace

DeviceGrid::DeviceGrid(qreal ratio, QPointF origin)
    : m_ratio(ratio), m_origin(origin), m_lineWidth(std::max(1, static_cast<int>(std::floor(ratio + kNudge))))
{
    Q_ASSERT(ratio > 0);
}

DeviceGrid DeviceGrid::of(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    Q_ASSERT(t.m12() == 0 && t.m21() == 0 && t.m11() == t.m22());
    return DeviceGrid(t.m11(), QPointF(t.dx(), t.dy()));
}

int DeviceGrid::x(qreal logical) const
{
    return roundHalfUp(m_origin.x() + logical * m_ratio);
}

int DeviceGrid::y(qreal logical) const
{
    return roundHalfUp(m_origin.y() + logical * m_ratio);
}

QRect DeviceGrid::lineCover(int x0, int y0, int x1, int y1) const
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    return QRect(QPoint(x(x0), y(y0)), QPoint(x(x1) + m_lineWidth - 1, y(y1) + m_lineWidth - 1));
}

QRect DeviceGrid::area(const QRect& logical) const
{
    return QRect(QPoint(x(logical.left()), y(logical.top())),
                 QPoint(x(logical.right() + 1) - 1, y(logical.bottom() + 1) - 1));
}

DevicePixelPainting::DevicePixelPainting(QPainter& painter) : m_painter(painter)
{
    m_painter.save();
    // deviceTransform() is the world transform followed by the device's own; undo the latter.
    m_painter.setWorldTransform(m_painter.deviceTransform().inverted() * m_painter.worldTransform());
}

DevicePixelPainting::~DevicePixelPainting()
{
    m_painter.restore();
}

} // namespace ui
