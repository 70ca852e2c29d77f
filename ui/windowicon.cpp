/*
 * Turns the app's pixel-art icon bitmap into a QImage at a whole factor, and puts factors 1, 2 and
 * 4 into one QIcon.
 */
#include "ui/windowicon.h"

#include "app/pixelart.h"
#include "ui/qtforms.h"

#include <QPixmap>

namespace ui {

QImage iconImage(int factor)
{
    return toQImage(app::iconBitmap(factor));
}

QIcon windowIcon()
{
    QIcon icon;
    for (int factor : {1, 2, 4})
        icon.addPixmap(QPixmap::fromImage(iconImage(factor)));
    return icon;
}

} // namespace ui
