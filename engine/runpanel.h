#pragma once

#include "engine/walkdisplay.h"

#include <array>
#include <cstddef>

namespace rw {

// The main window's controls whose usable flag run control decides, by their layout names. Each
// has a second name that says what it is; run control uses those.
enum class Control {
    Command1, // hidden start button "実験開始": never shown, so its flag has no visible effect
    Command2, // hidden trial preparation button "実験準備": never shown either
    Command3, // exit button "終了"
    Command4, // initialize button "初期化"
    Command5, // graph button "グラフ表示"
    Command6, // start button "実験開始"
    Command7, // stop button "実験停止"
    Command8, // help button "HELP"
    Option1,  // option button "平面移動": planar mode
    Option2,  // option button "直線移動": linear mode

    HiddenStartButton = Command1,
    HiddenPrepareButton = Command2,
    ExitButton = Command3,
    InitializeButton = Command4,
    GraphButton = Command5,
    StartButton = Command6,
    StopButton = Command7,
    HelpButton = Command8,
    PlanarOption = Option1,
    LinearOption = Option2,
};

inline constexpr int kControlCount = static_cast<int>(Control::Option2) + 1;

// The usable flags as the main window's layout sets them, before run control has changed any:
// every control but the initialize button. The layout and every stand-in for the window start from
// these; the first activation then leaves the idle state. [static_cast<size_t>(control)]
inline constexpr std::array<bool, kControlCount> kUsableAtLoad = [] {
    std::array<bool, kControlCount> usable{};
    usable.fill(true);
    usable[static_cast<size_t>(Control::InitializeButton)] = false;
    return usable;
}();

constexpr bool UsableAtLoad(Control control)
{
    return kUsableAtLoad[static_cast<size_t>(control)];
}

// The main window's two timers: Timer1 makes the staggers of the trial under way, Timer2 begins
// each trial and ends the run. Their intervals, in milliseconds, for the window and the simulator.
enum class TimerId { Timer1, Timer2 };
inline constexpr int kTimer1IntervalMs = 100;
inline constexpr int kTimer2IntervalMs = 4000;

// Implemented by the main window; run control only calls it.
class RunPanel {
public:
    virtual ~RunPanel() = default;

    virtual void SetUsable(Control control, bool usable) = 0;
    // Turning on a timer that is already on changes nothing (no restart).
    virtual void SetTimer(TimerId timer, bool on) = 0;
    // Shows Form2 (linear) or Form3 (planar) without the modal option; returns at once.
    virtual void ShowGraphWindow(Mode mode) = 0;
};

} // namespace rw
