#include "app/spritepicture.h"

#include <QPainter>

namespace app {

SpritePicture::SpritePicture(QWidget* parent, const ui::TwipsRect& box, QImage bitmap)
    : ui::PictureArea(parent, box, Border::None), m_bitmap(std::move(bitmap))
{
    m_bitmap.setDevicePixelRatio(1.0);
}

void SpritePicture::paintEvent(QPaintEvent* event)
{
    ui::PictureArea::paintEvent(event);
    QPainter painter(this);
    // No SmoothPixmapTransform: at a device pixel ratio above 1 each bitmap pixel becomes a block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), m_bitmap);
}

} // namespace app
