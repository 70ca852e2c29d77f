#pragma once

#include <functional>
#include <string>

namespace app {

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;
// Whether an X server listens on the local display with this number.
using LocalXServerProbe = std::function<bool(int displayNumber)>;

// Why no window can be opened, as one line for stderr, or an empty string when a display looks
// usable. Qt aborts the process when its platform plugin cannot connect, so this is asked before
// the application object exists. Platforms other than xcb and wayland (offscreen, vnc...) need no
// display. Only local X displays are probed; a remote one is left to Qt.
std::string displayProblem(const EnvironmentLookup& environment, const LocalXServerProbe& localXServer);

// The same with the process environment and a real connection attempt.
std::string displayProblem();

} // namespace app
