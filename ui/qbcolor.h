#pragma once

#include <QColor>

namespace ui {

// The published 16-colour palette: 0 black, 9 light blue (0, 0, 255), 15 bright white.
// Precondition: 0 <= index <= 15.
QColor QBColor(int index);

} // namespace ui
