#pragma once

#include "forms/window.h"
#include "pool/reporttext.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphs {

// A text of a chart and where it starts, in the picture's user scale.
struct ChartText {
    double at;             // CurrentY of a y-axis number, CurrentX of an x-axis number
    std::string_view text; // UTF-8
};

// The chart's Picture1 at 120, 600 (7335 x 5655 twips, default border) with the user scale
// scaleWidth x 37 and the default colours: the button face behind, the window text in front.
//
// Its font is the layouts' proportional gothic at 8.5 points, whose line is about 12 pixels: 1.2
// units of the 37-unit height (373 pixels), so that an x-axis number printed one line below
// y = 34 stands just under the axis and inside the picture. The widest note, the planar chart's
// axis note at x = 15, then takes about 5 of the 6 units left to the right edge.
forms::Picture& makeChartPicture(forms::Window& window, double scaleWidth);

// The distance charts' numbers under every second class boundary: 1, 3, ..., 15 times sqrt(2),
// written with 1.4 for sqrt(2).
inline constexpr std::array<std::string_view, 8> kDistanceAxisNumbers{"1.4",  "4.2",  "7.0",  "9.8",
                                                                      "12.6", "15.4", "18.2", "21.0"};

// A number to so many decimals (pool/reporttext.h).
inline std::string decimalText(double value, int decimals)
{
    return rw::pool::DecimalText(value, decimals);
}

// An x-axis number one text line below y = 34: the empty Print moves CurrentY down by the
// font's line height, which puts the number just under the axis at y = 35. It is repeated
// before every number because each Print of a number ends its line too.
void printUnderAxis(forms::Picture& picture, double x, std::string_view text);

// The dashed grid lines of the count levels 5, 10, ..., 30: on each level j (outer loop) a dash
// from (i, j) to (i + 0.3, j) for every i from first to last (inner loop), in black. i and j are
// the window's loop counters; they end past their last values.
void drawGridDashes(forms::Picture& picture, int16_t& i, int16_t& j, int16_t first, int16_t last);

} // namespace graphs
