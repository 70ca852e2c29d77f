#pragma once

#include "engine/walkdisplay.h"

#include <QImage>
#include <QWidget>

namespace ui { class PictureArea; }

namespace graphs {

// The expected count of counter dosu(k) after this many trials in this mode: the trials times the
// exact probability that a trial ends in that counter (walls and uncounted ends included).
double ExpectedCount(rw::Mode mode, int k, int trials);

// What theory expects, laid over a chart: a red mark across each class's bar at the height of its
// expected count, and "赤：理論値（N回）" at the top right of the picture.
//
// A layer over the picture's persistent image, never drawn into it: hidden, the picture shows
// exactly what the chart drew; shown, it shows the picture's image with the marks drawn over it
// by the picture's own operations, so they sit on the chart's pixel grid. It follows the image as
// the chart draws into it. Mouse events pass through it to the picture.
class TheoryOverlay : public QWidget {
    Q_OBJECT

public:
    // The chart's bars of dosu(0) to dosu(classes - 1) stand from x = 3 + k to 4 + k on the
    // picture's user scale; the label's top is at labelTop.
    TheoryOverlay(ui::PictureArea& picture, rw::Mode mode, int classes, double labelTop);

    // Draws the marks of this many trials (at the next paint when shown).
    void setTrials(int trials);
    int trials() const { return m_trials; }

    // The picture's image with the marks over it, as the layer shows it (at the same device pixel
    // ratio).
    QImage composed() const;

    // The label and where it stands, in the picture's user scale (for the tests).
    QString label() const;
    QRectF labelBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawMarks() const;

    ui::PictureArea& m_picture;
    const rw::Mode m_mode;
    const int m_classes;
    const double m_labelTop;
    int m_trials = 0;
    // What the layer showed last, and of which image and number of trials.
    mutable QImage m_composed;
    mutable qint64 m_composedFrom = 0;
    mutable int m_composedTrials = -1;
};

} // namespace graphs
