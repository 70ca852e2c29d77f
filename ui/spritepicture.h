#pragma once

#include "ui/picturearea.h"

#include <QImage>

namespace ui {

// A borderless picture area that holds a bitmap drawn from its top-left corner at one logical
// pixel per bitmap pixel. Scaling to the screen's device pixel ratio samples the nearest
// pixel, so the figure stays crisp; whatever lies beyond the box is cut off.
class SpritePicture : public PictureArea {
    Q_OBJECT

public:
    SpritePicture(QWidget* parent, const TwipsRect& box, QImage bitmap);

    const QImage& bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
};

} // namespace ui
