#pragma once

#include "engine/walkdisplay.h"
#include "forms/controls.h"

#include <string>

namespace graphs {

// The expected count of counter dosu(k) after this many trials in this mode: the trials times the
// exact probability that a trial ends in that counter (walls and uncounted ends included).
double ExpectedCount(rw::Mode mode, int k, int trials);

// What theory expects, laid over a chart: a red mark across each class's bar at the height of its
// expected count, and "赤：理論値（N回）" at the top right of the picture. Drawn on the picture's
// layer, never into its image: hidden, the picture shows exactly what the chart drew.
class TheoryOverlay {
public:
    // The chart's bars of dosu(0) to dosu(classes - 1) stand from x = 3 + k to 4 + k on the
    // picture's user scale; the label's top is at labelTop. Becomes the picture's layer, hidden.
    TheoryOverlay(forms::Picture& picture, rw::Mode mode, int classes, double labelTop);
    TheoryOverlay(const TheoryOverlay&) = delete;
    TheoryOverlay& operator=(const TheoryOverlay&) = delete;

    // Draws the marks of this many trials (at the next paint when shown).
    void setTrials(int trials);
    int trials() const { return m_trials; }

    // The label and where it stands, in the picture's user scale.
    struct Box {
        double left;
        double top;
        double width;
        double height;
    };
    std::string label() const;
    Box labelBox() const;

private:
    void drawMarks() const;

    forms::Picture& m_picture;
    const rw::Mode m_mode;
    const int m_classes;
    const double m_labelTop;
    int m_trials = 0;
};

} // namespace graphs
