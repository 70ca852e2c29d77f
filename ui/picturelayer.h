#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace ui {

class PictureArea;

// A layer over a picture's persistent image, never drawn into it: shown, it shows the picture's
// image with `draw` drawn over it by the picture's own operations, so whatever it draws sits on the
// picture's pixel grid; hidden, the picture shows exactly its image. It follows the image as the
// picture draws into it. Mouse events pass through it to the picture. Starts hidden.
class PictureLayer final : public QWidget {
public:
    PictureLayer(PictureArea& picture, std::function<void()> draw);

    // The drawing has changed: draw it anew at the next paint.
    void redraw();
    // The picture's image with the drawing over it, as the layer shows it (at the same device
    // pixel ratio).
    QImage composed() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureArea& m_picture;
    std::function<void()> m_draw;
    // What the layer showed last, and of which image and drawing.
    mutable QImage m_composed;
    mutable qint64 m_composedFrom = 0;
    int m_generation = 0;
    mutable int m_composedGeneration = -1;
};

} // namespace ui
