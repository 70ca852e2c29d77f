#pragma once

#include <functional>
#include <string>

namespace ui {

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

// Held while the application object is created: the checks above cannot foresee every refusal
// (a server that rejects the client, a platform plugin that is missing), and Qt then aborts with
// several lines of advice. Meanwhile Qt's messages are held back; a fatal one becomes a single
// line on stderr and exit status 1. Afterwards the held messages go out as usual.
class StartupMessageGuard {
public:
    StartupMessageGuard();
    ~StartupMessageGuard();
    StartupMessageGuard(const StartupMessageGuard&) = delete;
    StartupMessageGuard& operator=(const StartupMessageGuard&) = delete;
};

} // namespace ui
