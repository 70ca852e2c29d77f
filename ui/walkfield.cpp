#include "ui/walkfield.h"

#include "ui/picturearea.h"
#include "ui/qbcolor.h"

namespace ui {

void drawWalkField(PictureArea& field, int16_t& i)
{
    Q_ASSERT(field.scaleWidth() == 36 && field.scaleHeight() == 40);
    const QColor white = QBColor(15);

    // The axes cross at (18, 20), the origin of the grid as the pupil reads it.
    field.Line(QPointF(0, 20), QPointF(36, 20), white);
    field.Line(QPointF(18, 0), QPointF(18, 40), white);
    field.printAt(19, 37, QStringLiteral("ｙ"));
    field.printAt(34, 17, QStringLiteral("ｘ"));

    // Ticks every 5 steps, -15 to +15 from the crossing.
    for (i = 3; i <= 33; i = static_cast<int16_t>(i + 5))
        field.Line(QPointF(i, 20), QPointF(i, 21), white);
    for (i = 5; i <= 35; i = static_cast<int16_t>(i + 5))
        field.Line(QPointF(17.5, i), QPointF(18, i), white);

    // y grows downwards, so the y axis has "10" below the crossing and "-10" above it.
    field.printAt(27, 22, QStringLiteral("10"));
    field.printAt(7, 22, QStringLiteral("-10"));
    field.printAt(15, 29, QStringLiteral("10"));
    field.printAt(14, 9, QStringLiteral("-10"));
}

} // namespace ui
