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

    void StartRun();        // Command6_Click: the start button
    void StopRun();         // Command7_Click: the stop button
    void InitializeRun();   // Command4_Click: the initialize button, after its sound cue
    void OpenGraph();       // Command5_Click: the graph button
    void TrialTick();       // Timer2_Timer
    // Everything of Form1's Form_Activate after the window has drawn its walk field: the walker
    // and its readouts, the stagger count and the trial number, then WindowActivated.
    void MainWindowActivated();
    // The last step of the main window's activation. The hidden preparation button and the graph
    // button become unusable. A trial under way goes on (Timer1 goes off only when none is), and
    // during a run the stop button stays usable: a return from a graph or help window must neither lose a trial, whose
    // number would still count in the average, nor leave the pupil without a stop button.
    void WindowActivated();
    // The trial preparation of Form1's hidden Command2_Click, which TrialTick also ends with:
    // the walker to the origin, then the hidden start button usable and the hidden preparation
    // button unusable.
    void PrepareTrial();

    // Trial 51 has begun, so every trial of the run is made by the next trial tick, which then
    // ends the run instead of beginning a trial.
    bool AllTrialsMade() const { return m_engine.state().ct > kTrialsPerRun - 1; }

private:
    void lockMode();

    WalkEngine& m_engine;
    WalkDisplay& m_display;
    RunPanel& m_panel;

    // From StartRun until StopRun or the tick that ends the run: the stop button is usable.
    bool m_runUnderWay = false;
};

} // namespace rw
