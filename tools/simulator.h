#pragma once

// Runs the real engine and run control without a window: the two timers become a
// discrete-event scheduler in simulated milliseconds, the window becomes a display and panel
// that keep the result table, and the program's generator reads the simulated clock.

#include "engine/generator.h"
#include "engine/randomsource.h"
#include "engine/runcontrol.h"
#include "engine/runpanel.h"
#include "engine/walkdisplay.h"
#include "engine/walkengine.h"
#include "engine/walkstate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace rw::sim {

inline constexpr int64_t kTimer1IntervalMs = 100;
inline constexpr int64_t kTimer2IntervalMs = 4000;
// From the start button to the Timer2 tick that finds ct > 50: 51 trial ticks and that one.
inline constexpr int64_t kRunLengthMs = (kTrialsPerRun + 1) * kTimer2IntervalMs;
inline constexpr int64_t kDayMs = 86'400'000;

// Timer1 and Timer2 in simulated time. A timer turned on ticks one interval later and then
// every interval until turned off; turning on a timer that is on changes nothing.
// Defined in the header so that the run loop, which asks for some 1600 ticks a run, inlines it.
class Scheduler {
public:
    void Reset()
    {
        m_now = 0;
        for (Timer& t : m_timers)
            t.on = false;
    }

    void SetTimer(TimerId timer, bool on)
    {
        Timer& t = m_timers[Index(timer)];
        if (on && !t.on)
            t.due = m_now + t.interval;
        t.on = on;
    }

    bool IsOn(TimerId timer) const { return m_timers[Index(timer)].on; }
    // Milliseconds since the last Reset.
    int64_t now() const { return m_now; }

    // Advances the time to the next due tick and names its timer; false when both timers are
    // off. When both are due at the same instant, Timer1 ticks first.
    bool NextTick(TimerId& timer)
    {
        const Timer& t1 = m_timers[0];
        const Timer& t2 = m_timers[1];
        if (!t1.on && !t2.on)
            return false;
        // Ties go to Timer1: a stagger due at the same instant as a trial tick is made first.
        timer = t1.on && (!t2.on || t1.due <= t2.due) ? TimerId::Timer1 : TimerId::Timer2;
        Timer& t = m_timers[Index(timer)];
        m_now = t.due;
        // The next tick is fixed before the handler runs, so a handler that turns its own timer
        // on again does not restart it.
        t.due += t.interval;
        return true;
    }

private:
    struct Timer {
        bool on = false;
        int64_t interval = 0;
        int64_t due = 0;
    };
    static constexpr size_t Index(TimerId timer) { return timer == TimerId::Timer1 ? 0 : 1; }

    std::array<Timer, 2> m_timers{Timer{false, kTimer1IntervalMs, 0}, Timer{false, kTimer2IntervalMs, 0}};
    int64_t m_now = 0;
};

// A caption held by value, so that showing it never allocates.
class Caption {
public:
    void assign(std::string_view text);
    std::string_view view() const { return {m_text.data(), m_length}; }

private:
    std::array<char, 15> m_text{};
    unsigned char m_length = 0;
};

// The result table: [row][column - 1], rows xz, yz, kr.
using ResultTable = std::array<std::array<Caption, kTrialsPerRun>, 3>;

inline constexpr size_t RowIndex(TableRow row) { return static_cast<size_t>(row); }

// The main window as the engine sees it: keeps the table, the trial number and the average,
// and ignores the walker's readouts, which change thirty times a trial and say nothing the
// table does not.
class SimDisplay final : public WalkDisplay {
public:
    SimDisplay(Mode mode, Scheduler& scheduler) : m_mode(mode), m_scheduler(scheduler) {}

    void MoveSprite(float, int16_t) override {}
    void ShowX(std::string_view) override {}
    void ShowY(std::string_view) override {}
    void ShowStaggerCount(std::string_view) override {}
    void ShowTrialNumber(std::string_view text) override { m_trialNumber.assign(text); }
    void SetTableCell(TableRow row, int column, std::string_view text) override;
    void ShowAverage(std::string_view text) override { m_average.assign(text); }
    void StopStaggerTimer() override { m_scheduler.SetTimer(TimerId::Timer1, false); }
    Mode SelectedMode() const override { return m_mode; }

    const ResultTable& table() const { return m_table; }
    std::string_view trialNumber() const { return m_trialNumber.view(); }
    std::string_view average() const { return m_average.view(); }

private:
    Mode m_mode;
    Scheduler& m_scheduler;
    ResultTable m_table{};
    Caption m_trialNumber;
    Caption m_average;
};

// The main window's usable flags and timers as run control sets them.
class SimPanel final : public RunPanel {
public:
    explicit SimPanel(Scheduler& scheduler);

    void SetUsable(Control control, bool usable) override { m_usable[static_cast<size_t>(control)] = usable; }
    void SetTimer(TimerId timer, bool on) override { m_scheduler.SetTimer(timer, on); }
    void ShowGraphWindow(Mode) override {}

    bool IsUsable(Control control) const { return m_usable[static_cast<size_t>(control)]; }

private:
    Scheduler& m_scheduler;
    std::array<bool, kControlCount> m_usable{};
};

// The program's generator, reading the time of day from the simulated clock.
class SimRandomSource final : public RandomSource {
public:
    explicit SimRandomSource(const Scheduler& scheduler) : m_scheduler(scheduler) {}

    // Starts a new run: the generator's state, and the time of day at the scheduler's time 0
    // in milliseconds since midnight (0 to kDayMs - 1).
    void Restart(uint64_t generatorState, int64_t clockStartMs);

    float ReadClock() override;
    void Reseed(float seed) override { m_generator.Reseed(seed); }
    float NextRandom() override { return m_generator.NextRandom(); }

private:
    const Scheduler& m_scheduler;
    Generator m_generator;
    int64_t m_clockStartMs = 0;
};

struct RunResult {
    ResultTable table{};
    std::array<int, kCounterCount> counts{}; // dosu(0)..dosu(30) just before the initialize button
    int trials = 0;                          // recorded trials: the columns that hold a distance
    double distanceSum = 0.0;                // exact distances of the recorded trials, from the table's x and y
};

// One engine, one run control and their window doubles; runs one run at a time.
class Simulator {
public:
    explicit Simulator(Mode mode);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // One run, as a pupil makes it: the start button, the timer ticks until the Timer2 tick that
    // finds ct > 50, then the initialize button. Throws std::logic_error when run control does
    // not behave so (a button unusable when it is needed, a run that does not end on time).
    void Run(uint64_t generatorState, int64_t clockStartMs, RunResult& result);

    const WalkEngine& engine() const { return m_engine; }
    const SimPanel& panel() const { return m_panel; }
    // For tests that put run control in a state from which no run can begin.
    RunControl& control() { return m_control; }

private:
    Scheduler m_scheduler;
    SimDisplay m_display;
    SimPanel m_panel;
    SimRandomSource m_random;
    WalkEngine m_engine;
    RunControl m_control;
};

// Every run's generator state and start of the clock follow from the seed and the run's number
// alone, so the results do not depend on how the runs are spread over threads. The runs follow
// one another back to back on one simulated clock, from a time of day the seed chooses.
uint64_t RunGeneratorState(uint64_t seed, int64_t run);
int64_t RunClockStartMs(uint64_t seed, int64_t run);

struct Totals {
    int64_t runs = 0;
    int64_t trials = 0;
    std::array<int64_t, kCounterCount> counts{};
    int64_t uncounted = 0;
    double distanceSum = 0.0;
};

struct Plan {
    Mode mode = Mode::Planar;
    uint64_t seed = 0;
    int64_t runs = 1;
    int threads = 1;
};

// Runs simulated together before their results are merged; what a simulation holds at a time.
inline constexpr int64_t kBlockRuns = 512;

// The number of threads worth starting for a number of runs: the requested number, but no more than
// the runs and the processor's cores.
int UsableThreads(int requested, int64_t runs);

// Simulates the plan's runs (numbered from 0) over the plan's threads (at most one per run) and
// merges them in run order. onRun, when given, sees every run in order, on the calling thread.
Totals SimulateRuns(const Plan& plan, const std::function<void(int64_t run, const RunResult& result)>& onRun = {});

} // namespace rw::sim
