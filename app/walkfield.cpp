#include "app/walkfield.h"

#include <cassert>

namespace app {

void drawWalkField(forms::Picture& field, int16_t& i)
{
    assert(field.ScaleWidth() == 36 && field.ScaleHeight() == 40);
    const forms::Colour white = forms::QBColor(15);

    // The axes cross at (18, 20), the origin of the grid as the pupil reads it.
    field.Line({0, 20}, {36, 20}, white);
    field.Line({18, 0}, {18, 40}, white);
    field.printAt(19, 37, "ｙ");
    field.printAt(34, 17, "ｘ");

    // Ticks every 5 steps, -15 to +15 from the crossing.
    for (i = 3; i <= 33; i = static_cast<int16_t>(i + 5))
        field.Line({double(i), 20}, {double(i), 21}, white);
    for (i = 5; i <= 35; i = static_cast<int16_t>(i + 5))
        field.Line({17.5, double(i)}, {18, double(i)}, white);

    // y grows downwards, so the y axis has "10" below the crossing and "-10" above it.
    field.printAt(27, 22, "10");
    field.printAt(7, 22, "-10");
    field.printAt(15, 29, "10");
    field.printAt(14, 9, "-10");
}

} // namespace app
