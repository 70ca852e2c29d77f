#include "ui/picturelayer.h"

#include "ui/picturearea.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

PictureLayer::PictureLayer(PictureArea& picture, std::function<void()> draw)
    : QWidget(picture.childArea()), m_picture(picture), m_draw(std::move(draw))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture.childArea()->rect());
    hide();
}

void PictureLayer::redraw()
{
    ++m_generation;
    update();
}

QImage PictureLayer::composed() const
{
    QImage layer = m_picture.image().copy();
    m_picture.drawOnLayer(layer, m_draw);
    return layer;
}

void PictureLayer::paintEvent(QPaintEvent* event)
{
    // The picture draws into its image on every activation: lay the drawing over it anew.
    const QImage& image = m_picture.image();
    if (m_composedFrom != image.cacheKey() || m_composedGeneration != m_generation) {
        m_composed = composed();
        m_composedFrom = image.cacheKey();
        m_composedGeneration = m_generation;
    }
    // On the device pixels the picture paints its own image on, at any device pixel ratio.
    QPainter painter(this);
    PictureArea::paintImage(painter, rect(), m_composed, event->region(), m_picture.backColor());
}

} // namespace ui
