#include "ui/qbcolor.h"

#include <QtGlobal>

#include <array>

namespace ui {

QColor QBColor(int index)
{
    Q_ASSERT(index >= 0 && index <= 15);
    // The classic table: dark colours 0-7, their bright versions 8-15 (8 is the grey between).
    static constexpr std::array<QRgb, 16> kPalette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    return QColor::fromRgb(kPalette[static_cast<std::size_t>(index & 15)]);
}

} // namespace ui
