/*
 * Names the run states and checks a RecordingWindow's usable flags and timers against the row a
 * run state expects, reporting every difference in one string.
 */
#include "tests/engine/fakes/runstates.h"

namespace rw::fakes {

const char* StateName(RunState state)
{
    switch (state) {
    case RunState::idle: return "idle";
    case RunState::starting: return "starting";
    case RunState::running: return "running";
    case RunState::stopped: return "stopped";
    case RunState::finished: return "finished";
    }
    return "?";
}

std::string FlagMismatch(const RecordingWindow& window, const ExpectedFlags& e)
{
    struct Row {
        bool exit, initialize, graph, start, stop, help, otherOption, timer1, timer2;
    };
    // In stopped and finished the graph button is usable unless an activation has taken it.
    const bool graph = !e.graphTakenByActivation;
    Row row{};
    switch (e.state) {
    case RunState::idle: row = {true, false, false, true, false, true, true, false, false}; break;
    // Starting differs from running only in the other option, which stays usable just in a new
    // run.
    case RunState::starting: row = {false, false, false, false, true, false, e.newRun, e.trialUnderWay, true}; break;
    case RunState::running: row = {false, false, false, false, true, false, false, e.trialUnderWay, true}; break;
    case RunState::stopped: row = {true, true, graph, true, false, true, false, e.trialUnderWay, false}; break;
    case RunState::finished: row = {true, true, graph, false, false, true, false, false, true}; break;
    }

    const Mode selected = window.mode;
    // The selected mode's option must be usable in every state; only the other one follows the
    // row.
    const Control selectedOption = selected == Mode::Planar ? Control::Option1 : Control::Option2;
    const Control otherOption = selected == Mode::Planar ? Control::Option2 : Control::Option1;
    std::string mismatch;
    // Each mismatch appends the control and its actual state, e.g. " Command7 off/unusable".
    auto check = [&](const char* name, bool actual, bool wanted) {
        if (actual != wanted)
            mismatch += std::string(" ") + name + (actual ? " on/usable" : " off/unusable");
    };
    check("Command3", window.usable(Control::Command3), row.exit);
    check("Command4", window.usable(Control::Command4), row.initialize);
    check("Command5", window.usable(Control::Command5), row.graph);
    check("Command6", window.usable(Control::Command6), row.start);
    check("Command7", window.usable(Control::Command7), row.stop);
    check("Command8", window.usable(Control::Command8), row.help);
    check("selected option", window.usable(selectedOption), true);
    check("other option", window.usable(otherOption), row.otherOption);
    // Timer1 is skipped when late ticks may keep it on past its nominal state.
    if (e.checkTimer1)
        check("Timer1", window.on(TimerId::Timer1), row.timer1);
    check("Timer2", window.on(TimerId::Timer2), row.timer2);
    // A non-empty result reads like "not running: Command7 off/unusable".
    if (!mismatch.empty())
        mismatch = std::string("not ") + StateName(e.state) + ":" + mismatch;
    return mismatch;
}

} // namespace rw::fakes
