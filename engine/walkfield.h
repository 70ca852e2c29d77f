#pragma once

namespace rw {

// Where the walker walks: the main window's field, whose edges stop it (the guards of the move
// rule), or an open field without edges, on which every stagger moves it. Only the main window's
// field is the program's experiment; the open field is what theory's square-root law is about.
enum class Field { Edged, Open };

// The most staggers a trial makes anywhere: the main window makes 30, the walks made at once
// (engine/trials.h), the simulator's --staggers and the exact theory go up to this.
inline constexpr int kMaxStaggers = 1000;

} // namespace rw
