#include "engine/runcontrol.h"

#include "engine/numbertext.h"

namespace rw {

RunControl::RunControl(WalkEngine& engine, WalkDisplay& display, RunPanel& panel)
    : m_engine(engine)
    , m_display(display)
    , m_panel(panel)
{
}

void RunControl::StartRun()
{
    m_panel.SetUsable(Control::Command1, false);
    m_panel.SetUsable(Control::Command2, false);
    m_panel.SetUsable(Control::Command3, false);
    m_panel.SetUsable(Control::Command4, false);
    m_panel.SetUsable(Control::Command5, false);
    m_panel.SetUsable(Control::Command6, false);
    m_panel.SetUsable(Control::Command7, true);
    m_runUnderWay = true;
    m_panel.SetUsable(Control::Command8, false);
    m_panel.SetTimer(TimerId::Timer2, true);
}

void RunControl::StopRun()
{
    m_panel.SetUsable(Control::Command1, true);
    m_panel.SetUsable(Control::Command3, true);
    m_panel.SetUsable(Control::Command4, true);
    m_panel.SetUsable(Control::Command6, true);
    m_panel.SetUsable(Control::Command7, false);
    m_runUnderWay = false;
    m_panel.SetUsable(Control::Command8, true);
    // Locks the mode even when the stop comes before the first trial of the run.
    lockMode();
    m_panel.SetUsable(Control::Command5, true);
    m_panel.SetTimer(TimerId::Timer2, false);
    // Timer1 stays on: a trial under way goes on to its record.
}

void RunControl::InitializeRun()
{
    m_panel.SetUsable(Control::Option1, true);
    m_panel.SetUsable(Control::Option2, true);
    m_engine.ResetExperiment();
    m_panel.SetTimer(TimerId::Timer1, false);
    m_panel.SetTimer(TimerId::Timer2, false);
    m_panel.SetUsable(Control::Command1, true);
    m_panel.SetUsable(Control::Command2, false);
    m_panel.SetUsable(Control::Command4, false);
    m_panel.SetUsable(Control::Command5, false);
    m_panel.SetUsable(Control::Command6, true);
}

void RunControl::OpenGraph()
{
    m_panel.ShowGraphWindow(m_display.SelectedMode());
    m_panel.SetUsable(Control::Command1, false);
    m_panel.SetUsable(Control::Command2, false);
}

void RunControl::TrialTick()
{
    m_panel.SetUsable(Control::Command1, false);
    m_panel.SetUsable(Control::Command2, false);
    m_panel.SetUsable(Control::Command6, false);
    lockMode();
    m_panel.SetUsable(Control::Command5, false);

    WalkState& w = m_engine.state();
    if (w.ct > kTrialsPerRun - 1) {
        m_panel.SetUsable(Control::Command1, false);
        m_panel.SetUsable(Control::Command2, false);
        m_panel.SetUsable(Control::Command3, true);
        m_panel.SetUsable(Control::Command4, true);
        lockMode();
        m_panel.SetUsable(Control::Command5, true);
        m_panel.SetUsable(Control::Command7, false);
        m_runUnderWay = false;
        m_panel.SetUsable(Control::Command8, true);
    } else {
        m_engine.AdvanceTrial();
        m_display.ShowTrialNumber(SmallIntegerText(w.ct));
        // Turned on before the walker is prepared below, in the same tick: the first stagger comes
        // one interval later and always finds the walker at the origin.
        m_panel.SetTimer(TimerId::Timer1, true);
        m_panel.SetUsable(Control::Command1, false);
        m_panel.SetUsable(Control::Command2, false);
        m_panel.SetUsable(Control::Command3, false);
        m_panel.SetUsable(Control::Command4, false);
    }
    PrepareTrial();
}

void RunControl::MainWindowActivated()
{
    m_engine.ShowWalker();
    m_display.ShowStaggerCount(SmallIntegerText(m_engine.state().caunt));
    m_display.ShowTrialNumber(SmallIntegerText(m_engine.state().ct));
    WindowActivated();
}

void RunControl::WindowActivated()
{
    if (!m_engine.TrialUnderWay())
        m_panel.SetTimer(TimerId::Timer1, false);
    m_panel.SetUsable(Control::Command2, false);
    m_panel.SetUsable(Control::Command5, false);
    if (!m_runUnderWay)
        m_panel.SetUsable(Control::Command7, false);
}

void RunControl::lockMode()
{
    // Only the option of the mode not selected is ever made unusable, so the selection never changes.
    if (m_display.SelectedMode() == Mode::Planar)
        m_panel.SetUsable(Control::Option2, false);
    else
        m_panel.SetUsable(Control::Option1, false);
}

void RunControl::PrepareTrial()
{
    m_engine.PrepareTrial();
    m_panel.SetUsable(Control::Command1, true);
    m_panel.SetUsable(Control::Command2, false);
}

} // namespace rw
