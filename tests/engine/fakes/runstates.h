#pragma once

#include "engine/walkdisplay.h"
#include "tests/engine/fakes/recordingwindow.h"

#include <string>

namespace rw::fakes {

// The states of a run, told apart by the usable flags and timers that run control leaves behind.
enum class RunState { idle, starting, running, stopped, finished };

const char* StateName(RunState state);

struct ExpectedFlags {
    RunState state = RunState::idle;
    // Timer1 is on exactly while a trial is under way.
    bool trialUnderWay = false;
    // stopped, finished: an activation has made the graph button unusable (until the next stop or tick).
    bool graphTakenByActivation = false;
    // starting: the other mode's option is usable in a new run, unusable in a run resumed after a stop.
    bool newRun = true;
    // Off when ticks of Timer1 may come late, so that Timer1 may outlast the states' nominal timing.
    bool checkTimer1 = true;
};

// Empty when the window's flags and timers form the expected state, with the window's selected
// mode; otherwise what differs. The stop button is usable throughout starting and running,
// activations of the window included.
std::string FlagMismatch(const RecordingWindow& window, const ExpectedFlags& expected);

} // namespace rw::fakes
