#pragma once

// Runs the real engine and run control without a window: the two timers become a
// discrete-event scheduler in simulated milliseconds, the window becomes an object that keeps the
// result table, the usable flags and the timers, and the program's generator reads the simulated
// clock. Many runs at once go through a batched kernel (kernels.h) that replays the schedule of a
// run recorded from this engine and run control (schedule.h). Trials of another number of staggers,
// or on an open field, which the window does not make, are made at once (engine/trials.h).

#include "engine/generator.h"
#include "engine/lanes.h"
#include "engine/numbertext.h"
#include "engine/randomsource.h"
#include "engine/runcontrol.h"
#include "engine/runpanel.h"
#include "engine/trials.h"
#include "engine/walkdisplay.h"
#include "engine/walkengine.h"
#include "engine/walkfield.h"
#include "engine/walkstate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace rw::sim {

// From the start button to the Timer2 tick that finds ct > 50: 51 trial ticks and that one.
inline constexpr int64_t kRunLengthMs = (kTrialsPerRun + 1) * kTimer2IntervalMs;
inline constexpr int32_t kDayMs = 86'400'000;

// The simulated clock, for one run or a vector of runs (lane types as in engine/lanes.h).
// The time of day, in milliseconds since midnight, offsetMs after a start at startMs; both in
// 0 .. kDayMs - 1, so the sum passes midnight at most once.
template <class I32>
[[gnu::always_inline]] constexpr I32 TimeOfDayMs(I32 startMs, int32_t offsetMs)
{
    const I32 ms = startMs + offsetMs;
    return ms - OneIf(ms >= kDayMs) * kDayMs;
}

// What the clock reads at that time: seconds since midnight. The same float as ms / 1000.0 for every
// millisecond of the day, without a division's latency at the head of every stagger.
template <class F32, class F64, class I32>
[[gnu::always_inline]] constexpr F32 ClockReading(I32 msOfDay)
{
    return LaneCast<F32>(LaneCast<F64>(msOfDay) * 0.001);
}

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

// The result table: [row][column - 1], rows xz, yz, kr; each caption held by value, so that
// showing it never allocates.
using ResultTable = std::array<std::array<ShortText, kTrialsPerRun>, 3>;

inline constexpr size_t RowIndex(TableRow row) { return static_cast<size_t>(row); }

// What a run asked of the clock and the generator, and when: the log from which RecordSchedule
// (schedule.h) learns the schedule of a run.
struct RunEvent {
    enum class Kind : uint8_t { StaggerTick, ClockRead, Reseed, Draw, Record };
    Kind kind{};
    int32_t ms = 0;       // simulated time since the start button
    float value = 0.0f;   // ClockRead: the reading; Reseed: the seed
    int16_t x = 0, y = 0; // StaggerTick: the walker before the tick
    int16_t caunt = 0;    // StaggerTick: staggers made before the tick
    int16_t column = 0;   // Record: the table column written
    friend bool operator==(const RunEvent&, const RunEvent&) = default;
};

// The main window as the engine and run control see it: the result table, the trial number and the
// average, the usable flags, and the two timers, which StopStaggerTimer and SetTimer turn on and off
// in the scheduler. The walker's readouts change thirty times a trial and say nothing the table
// does not, so it ignores them.
class SimWindow final : public WalkDisplay, public RunPanel {
public:
    SimWindow(Mode mode, Scheduler& scheduler);

    void MoveSprite(float, int16_t) override {}
    void ShowX(std::string_view) override {}
    void ShowY(std::string_view) override {}
    void ShowStaggerCount(std::string_view) override {}
    void ShowTrialNumber(std::string_view text) override { m_trialNumber.assign(text); }
    void SetTableCell(TableRow row, int column, std::string_view text) override;
    void ShowAverage(std::string_view text) override { m_average.assign(text); }
    void StopStaggerTimer() override { m_scheduler.SetTimer(TimerId::Timer1, false); }
    Mode SelectedMode() const override { return m_mode; }

    void SetUsable(Control control, bool usable) override { m_usable[static_cast<size_t>(control)] = usable; }
    void SetTimer(TimerId timer, bool on) override { m_scheduler.SetTimer(timer, on); }
    void ShowGraphWindow(Mode) override {}

    const ResultTable& table() const { return m_table; }
    std::string_view trialNumber() const { return m_trialNumber.view(); }
    std::string_view average() const { return m_average.view(); }
    bool IsUsable(Control control) const { return m_usable[static_cast<size_t>(control)]; }

    // Where the records of the table go as events, or nullptr.
    std::vector<RunEvent>* log = nullptr;

private:
    Mode m_mode;
    Scheduler& m_scheduler;
    ResultTable m_table{};
    ShortText m_trialNumber;
    ShortText m_average;
    std::array<bool, kControlCount> m_usable = kUsableAtLoad;
};

// The program's generator, reading the time of day from the simulated clock.
class SimRandomSource final : public RandomSource {
public:
    explicit SimRandomSource(const Scheduler& scheduler) : m_scheduler(scheduler) {}

    // Starts a new run: the generator's state, and the time of day at the scheduler's time 0
    // in milliseconds since midnight (0 to kDayMs - 1).
    void Restart(uint64_t generatorState, int32_t clockStartMs);

    float ReadClock() override;
    void Reseed(float seed) override;
    float NextRandom() override;

    // Where the calls go as events, or nullptr.
    std::vector<RunEvent>* log = nullptr;

private:
    const Scheduler& m_scheduler;
    Generator m_generator;
    int32_t m_clockStartMs = 0;
};

struct RunResult {
    ResultTable table{};
    std::array<int, kCounterCount> counts{}; // dosu(0)..dosu(30) just before the initialize button
    int trials = 0;                          // recorded trials: the columns that hold a distance
    friend bool operator==(const RunResult&, const RunResult&) = default;
};

// One engine, one run control and their window; runs one run at a time.
class Simulator {
public:
    explicit Simulator(Mode mode);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // One run, as a pupil makes it: the start button, the timer ticks until the Timer2 tick that
    // finds ct > 50, then the initialize button. Throws std::logic_error when run control does
    // not behave so (a button unusable when it is needed, a run that does not end on time).
    // With a log, every stagger tick, clock reading, reseed, draw and record goes into it.
    void Run(uint64_t generatorState, int32_t clockStartMs, RunResult& result, std::vector<RunEvent>* log = nullptr);

    const WalkEngine& engine() const { return m_engine; }
    const SimWindow& window() const { return m_window; }

private:
    friend struct SimulatorTestAccess; // tests/tools: run control put where no run can begin
    Scheduler m_scheduler;
    SimWindow m_window;
    SimRandomSource m_random;
    WalkEngine m_engine;
    RunControl m_control;
};

// Every run's generator state and start of the clock follow from the seed and the run's number
// alone, so the results do not depend on how the runs are spread over threads. The runs follow
// one another back to back on one simulated clock, from a time of day the seed chooses.
uint64_t RunGeneratorState(uint64_t seed, int64_t run);
int32_t RunClockStartMs(uint64_t seed, int64_t run);

// The squared distances a final position of the window's trials can have: up to 30 squared, in
// linear mode.
inline constexpr int kLargestSquare = kStaggersPerTrial * kStaggersPerTrial;

struct Totals {
    int64_t runs = 0;
    int64_t trials = 0;
    std::array<int64_t, kCounterCount> counts{};
    int64_t uncounted = 0;
    // Recorded trials by their squared distance n = (x - 15)^2 + (y - 15)^2: the distances' sum is
    // formed from these in one fixed order, so it does not depend on how the runs were spread.
    // As long as the largest n counted (up to 1000 squared), whichever runs counted it.
    std::vector<int64_t> bySquare;

    void CountSquare(int64_t n, int64_t trials);
    double DistanceSum() const;
    Totals& operator+=(const Totals& other);
    friend bool operator==(const Totals&, const Totals&) = default;
};

// The engine's share of the totals of one run: its counters, its recorded trials and their squares.
void AddRun(const RunResult& run, Totals& totals);

// Which code makes the runs: the engine and run control one run at a time, or a batched kernel
// (kernels.h) that replays their schedule for many runs at once.
enum class KernelId { Engine, Scalar, Avx2, Avx512 };

// Where a trial ended: the walker's grid position after its last stagger.
struct TrialEnd {
    int8_t x = 0;
    int8_t y = 0;
    friend bool operator==(const TrialEnd&, const TrialEnd&) = default;
};

struct Schedule;
// The ends of a run's recorded trials, in the order of their records.
using RunEnds = std::array<TrialEnd, kTrialsPerRun>;
// Fills ends[i] for the runs whose generator states and clock starts are states[i], clockStartsMs[i].
using ReplayFunction = void (*)(const Schedule& schedule, std::span<const uint64_t> states,
                                std::span<const int32_t> clockStartsMs, std::span<RunEnds> ends);

struct Plan {
    Mode mode = Mode::Planar;
    uint64_t seed = 0;
    int64_t runs = 1;
    int threads = 1;
    KernelId kernel = KernelId::Engine;
    // Trials other than the window's (30 staggers with the edges) are not the window's run:
    // each run is kTrialsPerRun trials made at once (MakeTrials) with the generator of the run,
    // and the kernel is not asked.
    int staggers = kStaggersPerTrial; // 1..kMaxStaggers
    Field field = Field::Edged;

    bool WindowsTrials() const { return staggers == kStaggersPerTrial && field == Field::Edged; }
};

// Runs simulated together before their results are reported; what a simulation holds at a time,
// whatever the number of threads. Without reports to make, a block of a batched kernel holds
// nothing, and is longer, so that the threads wait for each other at its end less often.
inline constexpr int64_t kEngineBlockRuns = 512;
inline constexpr int64_t kBatchedBlockRuns = 16384;
inline constexpr int64_t kUnreportedBatchedBlockRuns = 65536;

// The result of a run of trials made at once, whose ends are ends[0..kTrialsPerRun - 1], as the
// window would have recorded them in its table and counters.
void RenderTrials(Mode mode, std::span<const WalkEnd> ends, RunResult& result);

// A batched kernel's runs that also go through the engine, which must give the same table and
// counters: the first run, and about one in 256 of the others, spread over every lane of the kernel.
bool CheckedAgainstTheEngine(uint64_t generatorState, int64_t run);

// The number of threads worth starting for a number of runs: the requested number, but no more than
// the runs and the processor's cores.
int UsableThreads(int requested, int64_t runs);

using RunSink = std::function<void(int64_t run, const RunResult& result)>;
using ProgressSink = std::function<void(int64_t runsDone)>;

// Simulates the plan's runs (numbered from 0) over the plan's threads (at most one per run), each
// thread keeping totals of its own, merged at the end; the totals do not depend on the threads.
// onRun, when given, sees every run in order, and onProgress the number of runs done from time to
// time, both on the calling thread. Throws std::runtime_error when a checked run differs from the
// engine's, std::invalid_argument when the kernel cannot run on this processor.
Totals SimulateRuns(const Plan& plan, const RunSink& onRun = {}, const ProgressSink& onProgress = {});

// SimulateRuns with a replay given in place of the plan's kernel's. Only the tests reach it
// (SimulatorTestAccess, tests/tools): a replay that differs from the engine must stop the simulation.
class ReplacedReplay {
    friend struct SimulatorTestAccess;
    static Totals SimulateRuns(const Plan& plan, ReplayFunction replay, const RunSink& onRun,
                               const ProgressSink& onProgress);
};

} // namespace rw::sim
