#include "ui/spritepicture.h"

#include <QPainter>

namespace ui {

SpritePicture::SpritePicture(QWidget* parent, const TwipsRect& box, QImage bitmap)
    : PictureArea(parent, box, Border::None), m_bitmap(std::move(bitmap))
{
    m_bitmap.setDevicePixelRatio(1.0);
}

// One painter for the whole sprite: it is repainted at every stagger. The bitmap covers the box;
// the back colour shows only where a fractional scale leaves a device pixel beside it.
void SpritePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backColor());
    // No SmoothPixmapTransform: at a device pixel ratio above 1 each bitmap pixel becomes a block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), m_bitmap);
}

} // namespace ui
