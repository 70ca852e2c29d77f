#include "ui/placement.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace ui {

QPoint groupShift(const QRect& mainWindow, const QRect& available, const QMargins& frame)
{
    const QRect outer = mainWindow.marginsAdded(frame);
    // The least move of [low, high] into [areaLow, areaHigh]; the low edge wins when both cannot.
    auto axis = [](int low, int high, int areaLow, int areaHigh) {
        int shift = 0;
        if (high > areaHigh)
            shift = areaHigh - high;
        if (low + shift < areaLow)
            shift = areaLow - low;
        return shift;
    };
    // QRect's right() and bottom() are the last pixel inside; the same for both rectangles.
    return {axis(outer.left(), outer.right(), available.left(), available.right()),
            axis(outer.top(), outer.bottom(), available.top(), available.bottom())};
}

double fitScale(const QSize& size, const QSize& available, const QMargins& frame)
{
    Q_ASSERT(!size.isEmpty() && !available.isEmpty());
    const double across = double(available.width() - frame.left() - frame.right()) / size.width();
    const double down = double(available.height() - frame.top() - frame.bottom()) / size.height();
    // Rounded down, so that the window still fits at the factor given.
    return std::max(0.01, std::floor(std::min(across, down) * 100.0) / 100.0);
}

} // namespace ui
