#pragma once

#include <QPointF>
#include <QRect>

class QPainter;

namespace ui {

// The device pixels under a widget or image, for drawing lines snapped to them.
//
// A logical pixel p starts at device pixel round(origin + p * ratio), halves rounded up, as Qt
// rounds a widget's box (and so its clip) at a fractional device pixel ratio. A line one logical
// pixel wide is lineWidth() = max(1, floor(ratio)) device pixels wide: the fewest that any logical
// pixel spans. So at any ratio every such line has the same width, it never leaves its logical
// pixel (the border that two neighbours share falls on the same device pixels for both, and a
// widget's clip never cuts one), and at whole ratios it fills its logical pixel exactly.
class DeviceGrid {
public:
    // An image or a painter's target at this ratio, logical (0, 0) on device pixel (0, 0).
    explicit DeviceGrid(qreal ratio, QPointF origin = {});
    // The painter's target: its device transform (a scale and an offset, no rotation) gives the
    // ratio and where the logical origin lies.
    static DeviceGrid of(const QPainter& painter);

    qreal ratio() const { return m_ratio; }
    int x(qreal logical) const;
    int y(qreal logical) const;
    int lineWidth() const { return m_lineWidth; }

    // The device pixels of the logical pixels x0..x1, y0..y1 (both included, either order) drawn
    // as lines: from the first one's start to the last one's start plus the line width. A box of
    // lines one pixel high is exactly as high as a horizontal line.
    QRect lineCover(int x0, int y0, int x1, int y1) const;
    // The device pixels of the logical rectangle's whole area.
    QRect area(const QRect& logical) const;

private:
    qreal m_ratio;
    QPointF m_origin;
    int m_lineWidth;
};

// While it lives, the painter's coordinates are its target's device pixels.
class DevicePixelPainting {
public:
    explicit DevicePixelPainting(QPainter& painter);
    ~DevicePixelPainting();
    DevicePixelPainting(const DevicePixelPainting&) = delete;
    DevicePixelPainting& operator=(const DevicePixelPainting&) = delete;

private:
    QPainter& m_painter;
};

} // namespace ui
