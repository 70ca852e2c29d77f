#include "ui/picturearea.h"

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

void PictureArea::fillPixels(int x0, int y0, int x1, int y1, QRgb color)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    const qreal dpr = m_image.devicePixelRatio();
    const int left = std::max(0, toDevice(x0, dpr));
    const int right = std::min(m_image.width(), toDevice(x1 + 1, dpr));
    const int top = std::max(0, toDevice(y0, dpr));
    const int bottom = std::min(m_image.height(), toDevice(y1 + 1, dpr));
    if (left >= right)
        return;
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(row));
        std::fill(line + left, line + right, color | 0xff000000u);
    }
}

void PictureArea::Line(QPointF from, QPointF to, const QColor& color)
{
    ensureImage();
    const QPoint a = toInnerPixel(from);
    const QPoint b = toInnerPixel(to);
    const QRgb rgb = color.rgb();
    if (a.x() == b.x() || a.y() == b.y()) {
        fillPixels(a.x(), a.y(), b.x(), b.y(), rgb);
    } else {
        // Bresenham: one pixel per step along the major axis, both ends included.
        const int dx = std::abs(b.x() - a.x());
        const int dy = -std::abs(b.y() - a.y());
        const int sx = a.x() < b.x() ? 1 : -1;
        const int sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy;
        QPoint p = a;
        for (;;) {
            fillPixels(p.x(), p.y(), p.x(), p.y(), rgb);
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
    update(childArea()->geometry());
}

void PictureArea::Box(QPointF corner1, QPointF corner2, const QColor& color, bool filled)
{
    ensureImage();
    const QPoint a = toInnerPixel(corner1);
    const QPoint b = toInnerPixel(corner2);
    const QRgb rgb = color.rgb();
    if (filled) {
        fillPixels(a.x(), a.y(), b.x(), b.y(), rgb);
    } else {
        fillPixels(a.x(), a.y(), b.x(), a.y(), rgb);
        fillPixels(a.x(), b.y(), b.x(), b.y(), rgb);
        fillPixels(a.x(), a.y(), a.x(), b.y(), rgb);
        fillPixels(b.x(), a.y(), b.x(), b.y(), rgb);
    }
    update(childArea()->geometry());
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
    update(childArea()->geometry());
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
    child->move(toInnerPixel(QPointF(left, top)));
}

void PictureArea::paintEvent(QPaintEvent*)
{
    ensureImage();
    QPainter painter(this);
    painter.drawImage(innerRect().topLeft(), m_image);
    if (m_border == Border::FixedSingle)
        drawBorder(painter);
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

void PictureArea::drawBorder(QPainter& painter) const
{
    // The classic sunken edge: outer ring dark above and left, light below and right; inner
    // ring darkest above and left, a light grey below and right.
    const int w = width();
    const int h = height();
    const QPalette& pal = palette();
    painter.fillRect(QRect(0, 0, w - 1, 1), pal.color(QPalette::Dark));
    painter.fillRect(QRect(0, 1, 1, h - 2), pal.color(QPalette::Dark));
    painter.fillRect(QRect(0, h - 1, w, 1), pal.color(QPalette::Light));
    painter.fillRect(QRect(w - 1, 0, 1, h - 1), pal.color(QPalette::Light));
    painter.fillRect(QRect(1, 1, w - 3, 1), pal.color(QPalette::Shadow));
    painter.fillRect(QRect(1, 2, 1, h - 4), pal.color(QPalette::Shadow));
    painter.fillRect(QRect(1, h - 2, w - 2, 1), pal.color(QPalette::Midlight));
    painter.fillRect(QRect(w - 2, 1, 1, h - 3), pal.color(QPalette::Midlight));
}

} // namespace ui
