#pragma once

#include "engine/runpanel.h"

#include <array>
#include <string>
#include <vector>

namespace rw::fakes {

// A RunPanel that keeps the usable flags and timers as the main window would, starting from the
// window's layout, and, when given a log, writes every call into it in order ("Command7 yes", "Timer2 on").
class RecordingPanel final : public RunPanel {
public:
    void SetUsable(Control control, bool usable) override;
    void SetTimer(TimerId timer, bool on) override;
    void ShowGraphWindow(Mode mode) override;

    bool usable(Control control) const { return m_usable[static_cast<size_t>(control)]; }
    bool on(TimerId timer) const { return m_timers[static_cast<size_t>(timer)]; }
    // What the window does when the engine stops the stagger timer.
    void stopTimer1() { m_timers[0] = false; }

    std::vector<std::string>* log = nullptr;
    std::vector<Mode> graphWindows;
    long calls = 0;

private:
    // Layout values: only the initialize button starts unusable; the first activation does the rest.
    std::array<bool, kControlCount> m_usable{true, true, true, false, true, true, true, true, true, true};
    std::array<bool, 2> m_timers{false, false};
};

const char* ControlName(Control control);

} // namespace rw::fakes
