/*
 * Records each RunPanel call: the usable flag, timer or graph mode it sets, one more in calls,
 * and, when log is set, a line naming the call.
 */
#include "tests/engine/fakes/recordingpanel.h"

#include "tests/engine/fakes/recordingdisplay.h"

namespace rw::fakes {

const char* ControlName(Control control)
{
    static constexpr const char* names[] = {"Command1", "Command2", "Command3", "Command4", "Command5",
                                            "Command6", "Command7", "Command8", "Option1", "Option2"};
    // The name is picked by the enum's numeric value, so this array has to follow the order of
    // Control's values.
    return names[static_cast<size_t>(control)];
}

void RecordingPanel::SetUsable(Control control, bool usable)
{
    ++calls;
    m_usable[static_cast<size_t>(control)] = usable;
    if (log)
        log->push_back(std::string(ControlName(control)) + (usable ? " yes" : " no"));
}

void RecordingPanel::SetTimer(TimerId timer, bool on)
{
    ++calls;
    m_timers[static_cast<size_t>(timer)] = on;
    // Any timer other than Timer1 is logged as "Timer2".
    if (log)
        log->push_back(std::string(timer == TimerId::Timer1 ? "Timer1" : "Timer2") + (on ? " on" : " off"));
}

void RecordingPanel::ShowGraphWindow(Mode mode)
{
    ++calls;
    graphWindows.push_back(mode);
    if (log)
        log->push_back(std::string("Graph ") + ModeName(mode));
}

} // namespace rw::fakes
