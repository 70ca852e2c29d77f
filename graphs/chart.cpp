#include "graphs/chart.h"

#include <cmath>

namespace graphs {

namespace {
constexpr forms::TwipsRect kPictureBox{120, 600, 7335, 5655};
constexpr double kScaleHeight = 37;
constexpr double kFontPoints = 8.5;
} // namespace

forms::Picture& makeChartPicture(forms::Window& window, double scaleWidth)
{
    forms::Picture& picture = window.addPicture("Picture1", kPictureBox);
    picture.setFont(forms::layoutFont(kFontPoints));
    picture.setForeColor(forms::Colour::windowText());
    picture.setBackColor(forms::Colour::buttonFace());
    picture.setUserScale(scaleWidth, kScaleHeight);
    return picture;
}

void printUnderAxis(forms::Picture& picture, double x, std::string_view text)
{
    picture.setCurrentY(34);
    picture.Print();
    picture.setCurrentX(x);
    picture.Print(text);
}

void drawGridDashes(forms::Picture& picture, int16_t& i, int16_t& j, int16_t first, int16_t last)
{
    const forms::Colour black = forms::QBColor(0);
    for (j = 5; j <= 30; j = static_cast<int16_t>(j + 5)) {
        for (i = first; i <= last; i = static_cast<int16_t>(i + 1)) {
            // The dash's end i + 0.3 is computed in double precision and passed on as a
            // single-precision coordinate, the precision in which the charts' lines take their
            // points: the float nearest to i + 0.3. double() only widens it again for Line.
            const double end = double(static_cast<float>(i + 0.3));
            picture.Line({double(i), double(j)}, {end, double(j)}, black);
        }
    }
}

} // namespace graphs
