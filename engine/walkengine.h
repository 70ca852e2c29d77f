#pragma once

#include "engine/randomsource.h"
#include "engine/walkdisplay.h"
#include "engine/walkrule.h"
#include "engine/walkstate.h"

#include <array>
#include <span>

namespace rw {

// The frequency counters dosu(0)..dosu(30): whole numbers of trials held as single precision.
using Counters = std::array<float, kCounterCount>;

// The walk state, the stagger rule, the end-of-trial record and the frequency counters.
// Owns no timer and no clock: the window (or the simulator) calls in on every tick.
class WalkEngine {
public:
    WalkEngine(WalkDisplay& display, RandomSource& random);

    void LoadStartValues();
    // ct := ct + 1, the step of run control's trial tick that begins trial ct. From here until the
    // trial's record, or ResetExperiment, a trial is under way.
    void AdvanceTrial();
    void PrepareTrial();
    // One stagger, or on the tick after the 30th stagger the record of the trial.
    // Must not be called again after the record until the next PrepareTrial.
    void StaggerTick();
    void ShowWalker();
    void RecordTrial();
    void ClearCounters();
    void ResetExperiment();

    // A trial has begun and is not recorded yet: exactly while the stagger timer runs, since run
    // control turns it on in the tick that advances ct, and the record or the reset turns it off.
    bool TrialUnderWay() const { return m_trialUnderWay; }

    WalkState& state() { return m_state; }
    const WalkState& state() const { return m_state; }

    // Read-only view of dosu(0)..dosu(30) for the graph windows.
    std::span<const float, kCounterCount> dosu() const { return m_dosu; }

    // Trials recorded since the counters were last cleared, those that no counter counts
    // included: the number of trials the counters stand for.
    int RecordedTrials() const { return m_recordedTrials; }

private:
    WalkDisplay& m_display;
    RandomSource& m_random;
    WalkState m_state;
    Counters m_dosu{};
    int m_recordedTrials = 0;
    bool m_trialUnderWay = false;
};

} // namespace rw
