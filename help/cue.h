#pragma once

#include "forms/mmcontrol.h"

#include <string_view>

namespace help {

// The sound cue: Stop, Close, FileName, Open, Sound, in that order; nothing is read back and
// nothing can fail for the caller.
void PlayCue(forms::MMControl& control, std::string_view fileName);

} // namespace help
