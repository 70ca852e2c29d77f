#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

// The icon at 32 pixels times a whole factor, as an image.
QImage iconImage(int factor = 1);

// The window icon at 32, 64 and 128 pixels.
QIcon windowIcon();

} // namespace ui
