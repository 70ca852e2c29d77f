#include "engine/generator.h"
#include "engine/numbertext.h"
#include "engine/runcontrol.h"

#include "tests/engine/fakes/recordingwindow.h"
#include "tests/engine/fakes/runstates.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace rw {
namespace {

using fakes::ExpectedFlags;
using fakes::RunState;

// The program's generator on a clock that advances 100 ms per reading.
class SimulatedRandom final : public RandomSource {
public:
    explicit SimulatedRandom(uint64_t seed) : m_generator(seed) {}
    float ReadClock() override { return m_clock += 0.1f; }
    void Reseed(float seed) override { m_generator.Reseed(seed); }
    float NextRandom() override { return m_generator.NextRandom(); }

private:
    Generator m_generator;
    float m_clock = 30000.0f;
};

enum class Event { Start, Stop, Initialize, Graph, Timer1, Timer2, Activation, OtherMode };

const char* EventName(Event e)
{
    static constexpr const char* names[] = {"start", "stop", "initialize", "graph", "Timer1", "Timer2", "activation",
                                            "other mode"};
    return names[static_cast<size_t>(e)];
}

// Where the transition table of a run says the run is, kept beside the real objects.
struct Model {
    ExpectedFlags flags;
    int recorded = 0;  // records since the last reset
    int uncounted = 0; // of which counted in no counter
};

// Plays one random sequence of events that a pupil and the timers could produce, and returns the first
// broken rule, or an empty string.
//
// With nominal timing a trial's 31 Timer1 ticks (3.1 s) always come before the next Timer2 tick (4 s),
// so Timer2 ticks only while Timer1 is off. With late ticks Timer2 may tick at any moment it is on.
class Sequence {
public:
    Sequence(uint64_t seed, bool lateTicks)
        : m_rng(seed)
        , m_random(seed * 0x9E3779B97F4A7C15u + 1)
        , m_lateTicks(lateTicks)
    {
        m_model.flags.checkTimer1 = !lateTicks;
        m_engine.LoadStartValues();
        activate();
    }

    // visits[state] counts the events after which the run was in that state.
    std::string Play(int events, std::array<long, 5>& visits)
    {
        if (std::string broken = check(true); !broken.empty())
            return "at start-up: " + broken;
        for (int n = 0; n < events; ++n) {
            const Event event = pick();
            m_history.push_back(event);
            const long panelCalls = m_window.panelCalls;
            const int records = m_window.stopStaggerTimerCalls;
            apply(event);
            std::string broken;
            if (event == Event::Timer1 && m_window.stopStaggerTimerCalls == records) {
                // A stagger that does not end the trial has no business with the panel; the
                // flags and counters it cannot touch were checked after the previous event.
                if (m_window.panelCalls != panelCalls)
                    broken = "a stagger changed the panel";
            } else {
                broken = check(event != Event::Activation && event != Event::Graph && event != Event::OtherMode);
            }
            if (!broken.empty())
                return broken + "\n  after: " + history();
            ++visits[static_cast<size_t>(m_model.flags.state)];
        }
        return {};
    }

private:
    void activate() { m_control.MainWindowActivated(); }

    Event pick()
    {
        // Weights: Timer1 ticks dominate, as 31 of them fit between two Timer2 ticks.
        struct Choice {
            Event event;
            int weight;
            bool possible;
        };
        const bool timer1 = m_window.on(TimerId::Timer1);
        const Control other = m_window.mode == Mode::Planar ? Control::Option2 : Control::Option1;
        // A stop comes rarely enough that some runs reach their end.
        const Choice choices[] = {
            {Event::Start, 20, m_window.usable(Control::Command6)},
            {Event::Stop, 1, m_window.usable(Control::Command7)},
            {Event::Initialize, 5, m_window.usable(Control::Command4)},
            {Event::Graph, 10, m_window.usable(Control::Command5)},
            {Event::Timer1, 600, timer1},
            {Event::Timer2, 40, m_window.on(TimerId::Timer2) && (m_lateTicks || !timer1)},
            {Event::Activation, 5, true},
            {Event::OtherMode, 5, m_window.usable(other)},
        };
        int total = 0;
        for (const Choice& c : choices)
            total += c.possible ? c.weight : 0;
        int roll = std::uniform_int_distribution<int>(0, total - 1)(m_rng);
        for (const Choice& c : choices) {
            if (!c.possible)
                continue;
            if (roll < c.weight)
                return c.event;
            roll -= c.weight;
        }
        return Event::Activation;
    }

    void apply(Event event)
    {
        ExpectedFlags& f = m_model.flags;
        switch (event) {
        case Event::Start:
            f.newRun = f.state == RunState::idle;
            f.state = RunState::starting;
            m_control.StartRun();
            break;
        case Event::Stop:
            f.state = RunState::stopped;
            f.graphTakenByActivation = false;
            m_control.StopRun();
            break;
        case Event::Initialize:
            f = {.state = RunState::idle, .checkTimer1 = f.checkTimer1};
            m_model.recorded = m_model.uncounted = 0;
            m_control.InitializeRun();
            break;
        case Event::Graph:
            m_control.OpenGraph();
            break;
        case Event::Timer1: {
            const int before = m_window.stopStaggerTimerCalls;
            m_engine.StaggerTick();
            if (m_window.stopStaggerTimerCalls != before) {
                f.trialUnderWay = false;
                ++m_model.recorded;
                const WalkState& w = m_engine.state();
                const bool counted = m_window.mode == Mode::Linear ? w.x >= 0 && w.x <= 30 : !(w.x == 30 && w.y == 30);
                m_model.uncounted += counted ? 0 : 1;
            }
            break;
        }
        case Event::Timer2:
            if (m_engine.state().ct > 50) {
                f.state = RunState::finished;
            } else {
                f.state = RunState::running;
                f.trialUnderWay = true;
            }
            f.graphTakenByActivation = false;
            m_control.TrialTick();
            break;
        case Event::Activation:
            if (f.state == RunState::stopped || f.state == RunState::finished)
                f.graphTakenByActivation = true;
            activate();
            break;
        case Event::OtherMode:
            m_window.mode = m_window.mode == Mode::Planar ? Mode::Linear : Mode::Planar;
            break;
        }
    }

    std::string check(bool table) const
    {
        std::string broken = fakes::FlagMismatch(m_window, m_model.flags);
        if (m_lateTicks && m_window.on(TimerId::Timer1) != m_model.flags.trialUnderWay)
            broken += " Timer1 does not follow the trial under way";

        const auto dosu = m_engine.dosu();
        const float counted = std::accumulate(dosu.begin(), dosu.end(), 0.0f);
        if (counted != static_cast<float>(m_model.recorded - m_model.uncounted))
            broken += " counters sum to " + std::to_string(counted) + ", recorded " + std::to_string(m_model.recorded)
                + " of which uncounted " + std::to_string(m_model.uncounted);

        const int ct = m_engine.state().ct;
        if (ct < 0 || ct > kTrialsPerRun || m_window.label72 != IntegerText(ct).view())
            broken += " trial number " + std::to_string(ct) + " shown as " + m_window.label72;

        // With nominal timing no trial is ever lost: every column up to ct is filled, but the one
        // of a trial still under way. Late ticks may lose a walk, but never write beyond ct.
        for (int column = 1; table && column <= kTrialsPerRun; ++column) {
            const bool filled = !m_window.cell(TableRow::kr, column).empty();
            const bool wanted = column < ct || (column == ct && !m_model.flags.trialUnderWay);
            if (column > ct ? filled : (!m_lateTicks && filled != wanted)) {
                broken += " column " + std::to_string(column) + (filled ? " filled" : " empty") + " at ct "
                    + std::to_string(ct);
                break;
            }
        }
        if (!broken.empty())
            broken = std::string("model says ") + fakes::StateName(m_model.flags.state) + ":" + broken;
        return broken;
    }

    std::string history() const
    {
        std::string text;
        const size_t from = m_history.size() > 40 ? m_history.size() - 40 : 0;
        for (size_t k = from; k < m_history.size(); ++k)
            text += std::string(k == from ? "" : ", ") + EventName(m_history[k]);
        return text;
    }

    std::mt19937_64 m_rng;
    fakes::RecordingWindow m_window;
    SimulatedRandom m_random;
    WalkEngine m_engine{m_window, m_random};
    RunControl m_control{m_engine, m_window, m_window};
    bool m_lateTicks;
    Model m_model;
    std::vector<Event> m_history;
};

struct Timing {
    const char* name;
    bool lateTicks;
};

class RandomEventsTest : public ::testing::TestWithParam<Timing> {};

// After every event the flags form the state the transition table leads to, the counters add up to
// the recorded trials, and (with nominal timing) no trial is lost, activations included.
TEST_P(RandomEventsTest, FlagsAndCountersStayConsistent)
{
    // Most sequences are short; one in ten is long enough to reach the end of a run (a run takes
    // about 1650 events) and go on from there.
    std::mt19937 lengths(20240601);
    std::array<long, 5> visits{};
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        const bool longOne = seed % 10 == 0;
        const int events = std::uniform_int_distribution<int>(longOne ? 1700 : 20, longOne ? 4000 : 300)(lengths);
        Sequence sequence(seed, GetParam().lateTicks);
        const std::string broken = sequence.Play(events, visits);
        ASSERT_TRUE(broken.empty()) << "seed " << seed << ": " << broken;
    }
    // The sequences must actually reach every state, the end of a run included.
    for (const RunState state :
        {RunState::idle, RunState::starting, RunState::running, RunState::stopped, RunState::finished})
        EXPECT_GT(visits[static_cast<size_t>(state)], 100) << fakes::StateName(state);
}

INSTANTIATE_TEST_SUITE_P(Timings, RandomEventsTest,
    ::testing::Values(Timing{"nominal", false}, Timing{"lateStaggerTicks", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace rw
