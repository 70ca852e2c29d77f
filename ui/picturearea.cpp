#include "ui/picturearea.h"

#include "ui/devicegrid.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// FixedSingle: a sunken three-dimensional border of two pixels on each side.
constexpr int kBorderWidth = 2;

// Keeps absurd user coordinates from overflowing int; nothing of this program comes near.
constexpr double kPixelLimit = 1 << 20;

int roundToPixel(double v)
{
    return static_cast<int>(std::floor(std::clamp(v, -kPixelLimit, kPixelLimit) + 0.5));
}

// Device pixel where the logical pixel coordinate v begins.
int toDevice(double v, qreal dpr)
{
    return static_cast<int>(std::lround(v * dpr));
}

} // namespace

QWidget* PictureArea::containerFor(QWidget* parent)
{
    if (auto* picture = qobject_cast<PictureArea*>(parent))
        return picture->m_childArea;
    return parent;
}

PictureArea::PictureArea(QWidget* parent, const TwipsRect& box, Border border)
    : QWidget(containerFor(parent)), m_border(border)
{
    // Everything is painted from the image and the border.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_backColor = palette().color(QPalette::Window);
    m_foreColor = palette().color(QPalette::WindowText);
    m_childArea = new QWidget(this);
    setGeometry(toPixels(box));
    m_childArea->setGeometry(innerRect());
    m_scaleWidth = innerRect().width() * kTwipsPerPixel;
    m_scaleHeight = innerRect().height() * kTwipsPerPixel;
    ensureImage();
}

void PictureArea::setBackColor(const QColor& color)
{
    m_backColor = color;
    Cls();
}

void PictureArea::setUserScale(double width, double height)
{
    Q_ASSERT(width > 0 && height > 0);
    m_scaleWidth = width;
    m_scaleHeight = height;
    m_hasUserScale = true;
}

QRect PictureArea::innerRect() const
{
    if (m_border == Border::None)
        return rect();
    return rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
}

QPoint PictureArea::toInnerPixel(QPointF user) const
{
    const QRect inner = innerRect();
    // Multiply before dividing: on the layouts' scales many points then land exactly on a
    // half pixel (18 units of 36 over 261 pixels is 130.5), and always round the same way.
    return QPoint(roundToPixel(user.x() * inner.width() / m_scaleWidth),
                  roundToPixel(user.y() * inner.height() / m_scaleHeight));
}

QPoint PictureArea::toPixel(QPointF user) const
{
    return innerRect().topLeft() + toInnerPixel(user);
}

double PictureArea::textLineHeight() const
{
    return QFontMetricsF(font(), this).height() * m_scaleHeight / innerRect().height();
}

void PictureArea::ensureImage()
{
    const qreal dpr = devicePixelRatioF();
    const QSize logical = innerRect().size();
    if (!m_image.isNull() && m_image.devicePixelRatio() == dpr && m_image.deviceIndependentSize().toSize() == logical)
        return;
    QImage next(std::max(1, toDevice(logical.width(), dpr)), std::max(1, toDevice(logical.height(), dpr)),
                QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr);
    next.fill(m_backColor.rgb());
    if (!m_image.isNull()) {
        // Moved to a screen of another ratio: keep the drawing, scaled without blending.
        QPainter painter(&next);
        painter.drawImage(QRectF(QPointF(0, 0), m_image.deviceIndependentSize()), m_image);
    }
    m_image = next;
}

void PictureArea::fillCover(const QRect& device, QRgb color)
{
    const QRect clipped = device & m_image.rect();
    for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(row));
        std::fill(line + clipped.left(), line + clipped.right() + 1, color | 0xff000000u);
    }
}

void PictureArea::drawLineCover(QPoint a, QPoint b, QRgb color)
{
    fillCover(DeviceGrid(m_image.devicePixelRatio()).lineCover(a.x(), a.y(), b.x(), b.y()), color);
}

void PictureArea::updateInner(QPoint a, QPoint b)
{
    const QRect logical = QRect(a, b).normalized();
    update(logical.translated(innerRect().topLeft()) & childArea()->geometry());
}

void PictureArea::Line(QPointF from, QPointF to, const QColor& color)
{
    ensureImage();
    const QPoint a = toInnerPixel(from);
    const QPoint b = toInnerPixel(to);
    const QRgb rgb = color.rgb();
    if (a.x() == b.x() || a.y() == b.y()) {
        drawLineCover(a, b, rgb);
    } else {
        // Bresenham: one pixel per step along the major axis, both ends included.
        const int dx = std::abs(b.x() - a.x());
        const int dy = -std::abs(b.y() - a.y());
        const int sx = a.x() < b.x() ? 1 : -1;
        const int sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy;
        QPoint p = a;
        for (;;) {
            drawLineCover(p, p, rgb);
            if (p == b)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                p.rx() += sx;
            }
            if (e2 <= dx) {
                err += dx;
                p.ry() += sy;
            }
        }
    }
    updateInner(a, b);
}

void PictureArea::Box(QPointF corner1, QPointF corner2, const QColor& color, bool filled)
{
    ensureImage();
    const QPoint a = toInnerPixel(corner1);
    const QPoint b = toInnerPixel(corner2);
    const QRgb rgb = color.rgb();
    if (filled) {
        drawLineCover(a, b, rgb);
    } else {
        drawLineCover(a, QPoint(b.x(), a.y()), rgb);
        drawLineCover(QPoint(a.x(), b.y()), b, rgb);
        drawLineCover(a, QPoint(a.x(), b.y()), rgb);
        drawLineCover(QPoint(b.x(), a.y()), b, rgb);
    }
    updateInner(a, b);
}

void PictureArea::Print(const QString& text)
{
    ensureImage();
    if (!text.isEmpty())
        drawText(text);
    Print();
}

void PictureArea::Print()
{
    m_currentX = 0.0;
    m_currentY += textLineHeight();
}

void PictureArea::drawText(const QString& text)
{
    const qreal dpr = m_image.devicePixelRatio();
    const QPoint topLeft = toInnerPixel(QPointF(m_currentX, m_currentY));
    const QFontMetrics metrics(font(), this);
    const int lineHeight = metrics.height();
    // Render the glyphs' coverage into a band of rows around the line box (with room for
    // accents and descenders that overhang it), from the left edge to the right one.
    const int bandTop = std::max(0, toDevice(topLeft.y() - lineHeight, dpr));
    const int bandBottom = std::min(m_image.height(), toDevice(topLeft.y() + 2 * lineHeight, dpr));
    if (bandTop >= bandBottom || topLeft.x() >= m_image.deviceIndependentSize().width())
        return;
    QImage mask(m_image.width(), bandBottom - bandTop, QImage::Format_ARGB32_Premultiplied);
    // Points become pixels at this widget's resolution, as in its font metrics.
    mask.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    mask.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    mask.setDevicePixelRatio(dpr);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.translate(0, -bandTop / dpr);
        painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    }

    const QRgb fore = m_foreColor.rgb();
    const QRgb back = m_backColor.rgb();
    const int foreChannels[3] = {qRed(fore), qGreen(fore), qBlue(fore)};
    const int backChannels[3] = {qRed(back), qGreen(back), qBlue(back)};
    for (int row = 0; row < mask.height(); ++row) {
        const auto* coverageLine = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(bandTop + row));
        for (int col = 0; col < mask.width(); ++col) {
            const int coverage = qAlpha(coverageLine[col]);
            if (coverage == 0)
                continue;
            const QRgb dst = line[col];
            const int dstChannels[3] = {qRed(dst), qGreen(dst), qBlue(dst)};
            int out[3];
            for (int c = 0; c < 3; ++c) {
                // The text's own colour at this coverage over the back colour; a channel only
                // ever moves towards the fore colour, so a second print finds nothing to do.
                const int delta = foreChannels[c] - backChannels[c];
                const int candidate = backChannels[c] + (delta * coverage + (delta >= 0 ? 127 : -127)) / 255;
                out[c] = delta >= 0 ? std::max(dstChannels[c], candidate) : std::min(dstChannels[c], candidate);
            }
            line[col] = qRgb(out[0], out[1], out[2]);
        }
    }
    update(QRect(0, topLeft.y() - lineHeight, m_image.deviceIndependentSize().toSize().width(), 3 * lineHeight)
               .translated(innerRect().topLeft()) &
           childArea()->geometry());
}

void PictureArea::Cls()
{
    ensureImage();
    m_image.fill(m_backColor.rgb());
    m_currentX = 0.0;
    m_currentY = 0.0;
    update();
}

void PictureArea::moveChild(QWidget* child, double left, double top)
{
    Q_ASSERT(child && (child->parentWidget() == this || child->parentWidget() == m_childArea));
    if (child->parentWidget() == this) {
        // setParent hides a shown child; one hidden on purpose stays hidden.
        const bool hiddenOnPurpose = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        child->setParent(m_childArea);
        if (!hiddenOnPurpose && m_childArea->isVisible())
            child->show();
    }
    // QWidget::move marks the stacking of every widget up to the window for recomputation even
    // when the place stays; in linear mode every other stagger leaves the sprite where it is.
    const QPoint place = toInnerPixel(QPointF(left, top));
    if (child->pos() != place)
        child->move(place);
}

void PictureArea::paintEvent(QPaintEvent* event)
{
    ensureImage();
    QPainter painter(this);
    const QRect inner = innerRect();
    // Only the exposed parts of the image: a sprite moving over it uncovers a few small rectangles.
    paintImage(painter, inner, m_image, event->region(), m_backColor);
    if (m_border == Border::FixedSingle && !inner.contains(event->region().boundingRect())) {
        const DeviceGrid grid = DeviceGrid::of(painter);
        DevicePixelPainting devicePixels(painter);
        drawBorder(painter, grid);
    }
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_childArea->setGeometry(innerRect());
    if (!m_hasUserScale) {
        m_scaleWidth = innerRect().width() * kTwipsPerPixel;
        m_scaleHeight = innerRect().height() * kTwipsPerPixel;
    }
    ensureImage();
}

void PictureArea::drawBorder(QPainter& painter, const DeviceGrid& grid) const
{
    // The classic sunken edge: outer ring dark above and left, light below and right; inner ring
    // darkest above and left, a light grey below and right. The outer ring is one line wide, the
    // inner ring takes the rest of the border's two logical pixels; painted in device pixels.
    const int t = grid.lineWidth();
    const int x0 = grid.x(0);
    const int x1 = x0 + t;
    const int x2 = grid.x(kBorderWidth);
    const int xr2 = grid.x(width() - kBorderWidth);
    const int xr0 = grid.x(width());
    const int xr1 = xr0 - t;
    const int y0 = grid.y(0);
    const int y1 = y0 + t;
    const int y2 = grid.y(kBorderWidth);
    const int yr2 = grid.y(height() - kBorderWidth);
    const int yr0 = grid.y(height());
    const int yr1 = yr0 - t;
    auto fill = [&](int left, int top, int right, int bottom, QPalette::ColorRole role) {
        painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), palette().color(role));
    };
    fill(x0, y0, xr1, y1, QPalette::Dark);
    fill(x0, y1, x1, yr1, QPalette::Dark);
    fill(x0, yr1, xr0, yr0, QPalette::Light);
    fill(xr1, y0, xr0, yr1, QPalette::Light);
    fill(x1, y1, xr2, y2, QPalette::Shadow);
    fill(x1, y2, x2, yr2, QPalette::Shadow);
    fill(x1, yr2, xr1, yr1, QPalette::Midlight);
    fill(xr2, y1, xr1, yr2, QPalette::Midlight);
}

void PictureArea::paintImage(QPainter& painter, const QRect& area, const QImage& image, const QRegion& exposed,
                             const QColor& back)
{
    const DeviceGrid grid = DeviceGrid::of(painter);
    const QRect areaDevice = grid.area(area);
    DevicePixelPainting devicePixels(painter);
    // The image is copied one to one onto whole device pixels, starting at the area's first.
    for (const QRect& part : exposed) {
        const QRect target = grid.area(part & area) & areaDevice;
        if (target.isEmpty())
            continue;
        const QRect source = target.translated(-areaDevice.topLeft()) & image.rect();
        painter.drawImage(QRectF(source.translated(areaDevice.topLeft())), image, QRectF(source));
        // At a fractional ratio the box's device width can exceed the image's by a pixel.
        const QRegion beyond = QRegion(target) - QRegion(source.translated(areaDevice.topLeft()));
        for (const QRect& rest : beyond)
            painter.fillRect(rest, back);
    }
}

void PictureArea::drawOnLayer(QImage& layer, const std::function<void()>& draw)
{
    Q_ASSERT(layer.size() == m_image.size() && layer.devicePixelRatio() == m_image.devicePixelRatio());
    const double currentX = m_currentX;
    const double currentY = m_currentY;
    std::swap(m_image, layer);
    draw();
    std::swap(m_image, layer);
    m_currentX = currentX;
    m_currentY = currentY;
}

} // namespace ui
