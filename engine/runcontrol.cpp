/*
 * RunControl turns the main window's events into changes of the usable flags and the two timers,
 * and drives the engine through the trials of a run. StartRun turns on Timer2, and each Timer2
 * tick goes to TrialTick, which either begins the next trial or, once AllTrialsMade holds, ends
 * the run. StopRun and the end of a run restore the buttons and lock the unselected mode option.
 * m_runUnderWay is the state shared between these, which WindowActivated reads to keep the stop
 * button usable during a run.
 */
#include "engine/runcontrol.h"

#include "engine/numbertext.h"

namespace rw {

RunControl::RunControl(WalkEngine& engine, WalkDisplay& display, RunPanel& panel)
    : m_engine(engine)
    , m_display(display)
    , m_panel(panel)
{
}

// Leaves the stop button as the only usable one of these controls and marks the run as under way.
// Timer2 then begins each trial through TrialTick.
void RunControl::StartRun()
{
    m_panel.SetUsable(Control::HiddenStartButton, false);
    m_panel.SetUsable(Control::HiddenPrepareButton, false);
    m_panel.SetUsable(Control::ExitButton, false);
    m_panel.SetUsable(Control::InitializeButton, false);
    m_panel.SetUsable(Control::GraphButton, false);
    m_panel.SetUsable(Control::StartButton, false);
    m_panel.SetUsable(Control::StopButton, true);
    m_runUnderWay = true;
    m_panel.SetUsable(Control::HelpButton, false);
    m_panel.SetTimer(TimerId::Timer2, true);
}

void RunControl::StopRun()
{
    m_panel.SetUsable(Control::HiddenStartButton, true);
    m_panel.SetUsable(Control::ExitButton, true);
    m_panel.SetUsable(Control::InitializeButton, true);
    m_panel.SetUsable(Control::StartButton, true);
    m_panel.SetUsable(Control::StopButton, false);
    m_runUnderWay = false;
    m_panel.SetUsable(Control::HelpButton, true);
    // Locks the mode even when the stop comes before the first trial of the run.
    lockMode();
    m_panel.SetUsable(Control::GraphButton, true);
    m_panel.SetTimer(TimerId::Timer2, false);
    // Timer1 stays on: a trial under way goes on to its record.
}

// This is the only step that makes both mode options usable again, undoing lockMode. Both timers
// go off after the reset, and the start button is usable while initialize and graph are not.
void RunControl::InitializeRun()
{
    m_panel.SetUsable(Control::PlanarOption, true);
    m_panel.SetUsable(Control::LinearOption, true);
    m_engine.ResetExperiment();
    m_panel.SetTimer(TimerId::Timer1, false);
    m_panel.SetTimer(TimerId::Timer2, false);
    m_panel.SetUsable(Control::HiddenStartButton, true);
    m_panel.SetUsable(Control::HiddenPrepareButton, false);
    m_panel.SetUsable(Control::InitializeButton, false);
    m_panel.SetUsable(Control::GraphButton, false);
    m_panel.SetUsable(Control::StartButton, true);
}

void RunControl::OpenGraph()
{
    m_panel.ShowGraphWindow(m_display.SelectedMode());
    m_panel.SetUsable(Control::HiddenStartButton, false);
    m_panel.SetUsable(Control::HiddenPrepareButton, false);
}

void RunControl::TrialTick()
{
    m_panel.SetUsable(Control::HiddenStartButton, false);
    m_panel.SetUsable(Control::HiddenPrepareButton, false);
    m_panel.SetUsable(Control::StartButton, false);
    lockMode();
    m_panel.SetUsable(Control::GraphButton, false);

    // The check reads ct before AdvanceTrial. For the last trial, ct already exceeds kTrialsPerRun
    // - 1, so this tick ends the run much as StopRun does and begins no trial.
    if (AllTrialsMade()) {
        m_panel.SetUsable(Control::HiddenStartButton, false);
        m_panel.SetUsable(Control::HiddenPrepareButton, false);
        m_panel.SetUsable(Control::ExitButton, true);
        m_panel.SetUsable(Control::InitializeButton, true);
        lockMode();
        m_panel.SetUsable(Control::GraphButton, true);
        m_panel.SetUsable(Control::StopButton, false);
        m_runUnderWay = false;
        m_panel.SetUsable(Control::HelpButton, true);
    } else {
        m_engine.AdvanceTrial();
        m_display.ShowTrialNumber(SmallIntegerText(m_engine.state().ct));
        // Turned on before the walker is prepared below, in the same tick: the first stagger comes
        // one interval later and always finds the walker at the origin.
        m_panel.SetTimer(TimerId::Timer1, true);
        m_panel.SetUsable(Control::HiddenStartButton, false);
        m_panel.SetUsable(Control::HiddenPrepareButton, false);
        m_panel.SetUsable(Control::ExitButton, false);
        m_panel.SetUsable(Control::InitializeButton, false);
    }
    // Runs on both branches, so even the tick that ends the run sends the walker back to the
    // origin.
    PrepareTrial();
}

void RunControl::MainWindowActivated()
{
    m_engine.ShowWalker();
    // SmallIntegerText asserts its value lies in -99..99, so both caunt and ct must stay in that
    // range here.
    m_display.ShowStaggerCount(SmallIntegerText(m_engine.state().caunt));
    m_display.ShowTrialNumber(SmallIntegerText(m_engine.state().ct));
    WindowActivated();
}

void RunControl::WindowActivated()
{
    if (!m_engine.TrialUnderWay())
        m_panel.SetTimer(TimerId::Timer1, false);
    m_panel.SetUsable(Control::HiddenPrepareButton, false);
    m_panel.SetUsable(Control::GraphButton, false);
    if (!m_runUnderWay)
        m_panel.SetUsable(Control::StopButton, false);
}

void RunControl::lockMode()
{
    // Only the option of the mode not selected is ever made unusable, so the selection never changes.
    if (m_display.SelectedMode() == Mode::Planar)
        m_panel.SetUsable(Control::LinearOption, false);
    else
        m_panel.SetUsable(Control::PlanarOption, false);
}

void RunControl::PrepareTrial()
{
    m_engine.PrepareTrial();
    m_panel.SetUsable(Control::HiddenStartButton, true);
    m_panel.SetUsable(Control::HiddenPrepareButton, false);
}

} // namespace rw
