#pragma once

// Many trials made at once, without timers: what a pupil sees when the program "tries it" for a
// number of staggers other than the main window's 30, or on an open field. The staggers follow the
// engine's own move rule (walkrule.h) with draws of the program's own generator.

#include "engine/generator.h"
#include "engine/walkdisplay.h"
#include "engine/walkfield.h"
#include "engine/walkstate.h"

#include <cstdint>
#include <span>

namespace rw {

// Where a trial ended, in grid coordinates as WalkState holds them: the origin at (15, 15).
// 1000 staggers end at most 1000 from it, well inside 16 bits.
struct WalkEnd {
    int16_t x = kOrigin;
    int16_t y = kOrigin;
    friend bool operator==(const WalkEnd&, const WalkEnd&) = default;
};

// Makes ends.size() trials, one after another, of `staggers` staggers each from the origin, and
// writes where each ended. Each stagger takes the generator's next draw (no reseed: the trials are
// not paced by a clock) and moves as the engine's rule moves it: on the edged field within the
// guards, on the open field always. Precondition: 0 <= staggers <= kMaxStaggers.
void MakeTrials(Mode mode, Field field, int staggers, Generator& generator, std::span<WalkEnd> ends);

} // namespace rw
