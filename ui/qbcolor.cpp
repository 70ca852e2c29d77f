/*
 * Builds a QColor from the red, green and blue of forms::QBColor's entry.
 */
#include "ui/qbcolor.h"

#include "forms/types.h"

namespace ui {

QColor QBColor(int index)
{
    const forms::Colour colour = forms::QBColor(index);
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace ui
