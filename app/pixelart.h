#pragma once

#include <QIcon>
#include <QImage>

namespace app {

// The walker: a small man in a red hat and a blue coat with red buttons, blue trousers and red
// shoes, holding a red walking stick, on black. 41 x 43 pixels, 24-bit colour; its box on the walk
// field shows the top 42 rows, so nothing of the figure lies in the last one.
QImage walkerSprite();

// The same figure at 32 x 32 for the window icon.
QImage iconImage();

// The icon image scaled by a whole factor with nearest-neighbour sampling, so every source pixel
// stays a sharp square.
QImage iconImage(int factor);

// The window icon at 32, 64 and 128 pixels.
QIcon windowIcon();

} // namespace app
