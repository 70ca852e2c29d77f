#pragma once

#include "forms/controls.h"

#include <cstdint>

namespace app {

// The fixed figure of the walk field (axes, ticks, axis letters, the marks at ten steps), drawn
// over the persistent image without clearing it. i is the walk state's loop counter; it ends at 40.
// Precondition: the field has the user scale 36 x 40.
void drawWalkField(forms::Picture& field, int16_t& i);

} // namespace app
