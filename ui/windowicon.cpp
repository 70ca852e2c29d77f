#include "ui/windowicon.h"

#include "app/pixelart.h"
#include "ui/qtforms.h"

#include <QPixmap>

namespace app {

QImage iconImage(int factor)
{
    return ui::toQImage(iconBitmap(factor));
}

QIcon windowIcon()
{
    QIcon icon;
    for (int factor : {1, 2, 4})
        icon.addPixmap(QPixmap::fromImage(iconImage(factor)));
    return icon;
}

} // namespace app
