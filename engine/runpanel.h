#pragma once

#include "engine/walkdisplay.h"

namespace rw {

// The main window's controls whose usable flag run control decides.
enum class Control { Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8, Option1, Option2 };

enum class TimerId { Timer1, Timer2 };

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
