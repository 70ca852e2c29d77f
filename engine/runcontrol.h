#pragma once

#include "engine/runpanel.h"
#include "engine/walkdisplay.h"
#include "engine/walkengine.h"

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
    // Last step of Form1's Form_Activate. It neither cuts off a trial under way (Timer1 stays on)
    // nor takes the stop button away during a run; otherwise Command2 and Command5 become
    // unusable, the stop button outside a run, and Timer1 goes off when no trial is under way.
    void WindowActivated();
    // The trial preparation of Form1's hidden Command2_Click, which TrialTick also ends with:
    // the walker to the origin, then Command1 usable and Command2 unusable.
    void PrepareTrial();

private:
    void lockMode();

    WalkEngine& m_engine;
    WalkDisplay& m_display;
    RunPanel& m_panel;

    // Run control cannot read the panel's flags back, so WindowActivated learns from these two
    // mirrors whether a run or a trial is under way.
    // Mirrors the stop button: made usable by StartRun, unusable by StopRun and the end of the run.
    bool m_runUnderWay = false;
    // True from the tick that turns Timer1 on until InitializeRun turns it off. The record of a
    // trial turns Timer1 off through WalkDisplay, unseen here, so this may still say true when
    // Timer1 is already off; WindowActivated then merely leaves an idle timer alone.
    bool m_staggerTimerMayRun = false;
};

} // namespace rw
