#pragma once

#include "forms/types.h"

namespace app {

// The walker: a small man in a red hat and a blue coat with red buttons, blue trousers and red
// shoes, holding a red walking stick, on black. 41 x 43 pixels, opaque; its box on the walk field
// shows the top 42 rows, so nothing of the figure lies in the last one.
forms::Bitmap walkerSprite();

// The same figure at 32 x 32 for the window icon.
forms::Bitmap iconBitmap();

// The icon scaled by a whole factor with nearest-neighbour sampling, so every source pixel stays
// a sharp square.
forms::Bitmap iconBitmap(int factor);

} // namespace app
