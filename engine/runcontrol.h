#pragma once

#include "runpanel.h"
#include "walkdisplay.h"
#include "walkengine.h"

namespace rw {

// The state machine of a run over the usable flags and the two timers.
// Each operation is called by exactly one event handler of the main window.
class RunControl {
public:
    RunControl(WalkEngine& engine, WalkDisplay& display, RunPanel& panel);

    void StartRun();        // Command6_Click
    void StopRun();         // Command7_Click
    void InitializeRun();   // Command4_Click, after its sound cue
    void OpenGraph();       // Command5_Click
    void TrialTick();       // Timer2_Timer
    void WindowActivated(); // last step of Form1's Form_Activate

private:
    void lockMode();
    void prepareTrial(); // what Form1's hidden Command2_Click does

    WalkEngine& m_engine;
    WalkDisplay& m_display;
    RunPanel& m_panel;
};

} // namespace rw
