#pragma once

#include "ui/picturearea.h"

#include <QImage>

namespace app {

// A borderless picture area that holds a bitmap drawn from its top-left corner at one logical
// pixel per bitmap pixel. Scaling to the screen's device pixel ratio samples the nearest
// pixel, so the figure stays crisp; whatever lies beyond the box is cut off.
class SpritePicture final : public ui::PictureArea {
    Q_OBJECT

public:
    SpritePicture(QWidget* parent, const ui::TwipsRect& box, QImage bitmap);

    const QImage& bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
};

} // namespace app
