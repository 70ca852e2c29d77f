// The batched kernels against the engine and run control whose runs they replay: the same move for
// every direction and position, the same schedule, and byte for byte the same output, whatever the
// kernel and the number of threads.

#include "simulatortestaccess.h"

#include "tools/kernels.h"
#include "tools/schedule.h"
#include "tools/simreport.h"
#include "tools/simulator.h"
#include "stats/walkstats.h"

#include "engine/walkengine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rw {

// Lets gtest print a Mode parameter in failure messages as a word instead of raw bytes.
static void PrintTo(Mode mode, std::ostream* os)
{
    *os << (mode == Mode::Planar ? "planar" : "linear");
}

namespace sim {
namespace {

// Gives the mode-parameterised suites readable suffixes such as Modes/MoveRule.X/Planar.
std::string ModeTestName(const testing::TestParamInfo<Mode>& row)
{
    return row.param == Mode::Planar ? "Planar" : "Linear";
}

std::vector<KernelId> BatchedKernels()
{
    std::vector<KernelId> kernels = AvailableKernels();
    // Relies on AvailableKernels() listing the engine first, which KernelChoice asserts; only the
    // batched kernels remain.
    kernels.erase(kernels.begin()); // the engine
    return kernels;
}

// --- The move rule ----------------------------------------------------------------------------

// A window that only answers the mode, and a random source that draws the scripted direction.
class ModeOnlyWindow final : public WalkDisplay {
public:
    // Every display call is a no-op, so the engine's tick can touch nothing but its own state.
    explicit ModeOnlyWindow(Mode mode) : m_mode(mode) {}
    void MoveSprite(float, int16_t) override {}
    void ShowX(std::string_view) override {}
    void ShowY(std::string_view) override {}
    void ShowStaggerCount(std::string_view) override {}
    void ShowTrialNumber(std::string_view) override {}
    void SetTableCell(TableRow, int, std::string_view) override {}
    void ShowAverage(std::string_view) override {}
    void StopStaggerTimer() override {}
    Mode SelectedMode() const override { return m_mode; }

private:
    Mode m_mode;
};

class DirectionSource final : public RandomSource {
public:
    // A constant clock and an ignored reseed leave the scripted direction as the only input to
    // each draw.
    float ReadClock() override { return 0.0f; }
    void Reseed(float) override {}
    float NextRandom() override { return static_cast<float>(direction - 1) * 0.25f + 0.125f; }
    int direction = 1;
};

class MoveRule : public testing::TestWithParam<Mode> {};

TEST_P(MoveRule, EveryKernelMovesAsTheEngineForEveryDirectionAndPosition)
{
    const Mode mode = GetParam();
    // Every position the walker can reach in either mode, and some beyond.
    constexpr int kLow = kOrigin - kStaggersPerTrial;
    constexpr int kHigh = kOrigin + kStaggersPerTrial;
    std::vector<int32_t> a, x, y, engineX, engineY;
    ModeOnlyWindow window(mode);
    DirectionSource random;
    WalkEngine engine(window, random);
    for (int direction = 1; direction <= 4; ++direction) {
        for (int fromX = kLow; fromX <= kHigh; ++fromX) {
            for (int fromY = kLow; fromY <= kHigh; ++fromY) {
                // The engine state is set directly, so every start position is tried without
                // walking there.
                engine.state().x = static_cast<int16_t>(fromX);
                engine.state().y = static_cast<int16_t>(fromY);
                // The count is reset before each tick, so no case depends on what the previous
                // tick left.
                engine.state().caunt = 0;
                random.direction = direction;
                engine.StaggerTick();
                ASSERT_EQ(engine.state().a, direction);
                a.push_back(direction);
                x.push_back(fromX);
                y.push_back(fromY);
                engineX.push_back(engine.state().x);
                engineY.push_back(engine.state().y);
            }
        }
    }
    // Whole vectors of the widest kernel: the last case again where needed.
    while (a.size() % 16 != 0) {
        // All five vectors grow together, so index i still describes one case across them.
        for (auto* v : {&a, &x, &y, &engineX, &engineY})
            v->push_back(v->back());
    }

    for (const KernelId kernel : BatchedKernels()) {
        // Each kernel gets a fresh copy of the start positions, because Move writes the new
        // positions into them in place.
        std::vector<int32_t> kernelX = x;
        std::vector<int32_t> kernelY = y;
        SimulatorTestAccess::Move(kernel, mode, a, kernelX, kernelY);
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(kernelX[i], engineX[i]) << KernelName(kernel) << ": direction " << a[i] << " from (" << x[i]
                                              << ", " << y[i] << ")";
            ASSERT_EQ(kernelY[i], engineY[i]) << KernelName(kernel) << ": direction " << a[i] << " from (" << x[i]
                                              << ", " << y[i] << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MoveRule, testing::Values(Mode::Planar, Mode::Linear), ModeTestName);

// --- The schedule -----------------------------------------------------------------------------

class RecordedSchedule : public testing::TestWithParam<Mode> {};

TEST_P(RecordedSchedule, IsFiftyOneWalksOfThirtyStaggersAtTheTimersPace)
{
    const Schedule schedule = RecordSchedule(GetParam());
    EXPECT_EQ(schedule.mode, GetParam());
    ASSERT_EQ(schedule.walks.size(), static_cast<size_t>(kTrialsPerRun));
    EXPECT_EQ(schedule.records, kTrialsPerRun);
    for (int t = 1; t <= kTrialsPerRun; ++t) {
        // Walks are indexed from 0, while trials and table columns count from 1.
        const Walk& walk = schedule.walks[static_cast<size_t>(t - 1)];
        EXPECT_EQ(walk.startX, kOrigin);
        EXPECT_EQ(walk.startY, kOrigin);
        EXPECT_EQ(walk.column, t);
        ASSERT_EQ(walk.staggers, kStaggersPerTrial);
        // Trial t begins on the Timer2 tick t * 4000 ms after the start button; its staggers read the
        // clock 100, 200, ..., 3000 ms later.
        for (int k = 0; k < kStaggersPerTrial; ++k)
            EXPECT_EQ(schedule.staggerMs[static_cast<size_t>(walk.firstStagger + k)],
                      t * kTimer2IntervalMs + (k + 1) * kTimer1IntervalMs)
                << "trial " << t << ", stagger " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RecordedSchedule, testing::Values(Mode::Planar, Mode::Linear), ModeTestName);

// Logs in a short notation: a walk of n staggers from the origin, each a tick with a clock reading,
// a reseed from it and a draw, then (r) a record tick into a column.
struct LogBuilder {
    std::vector<RunEvent> events;
    // The first stagger reads the clock at 100 ms. Each stagger adds 100 ms, and each record adds
    // another 1000 ms.
    int32_t ms = 100;

    LogBuilder& Staggers(int n, int16_t fromCaunt = 0)
    {
        for (int k = 0; k < n; ++k, ms += 100) {
            const float reading = static_cast<float>(ms) * 0.001f;
            events.push_back({.kind = RunEvent::Kind::StaggerTick, .ms = ms, .x = kOrigin, .y = kOrigin,
                              .caunt = static_cast<int16_t>(fromCaunt + k)});
            events.push_back({.kind = RunEvent::Kind::ClockRead, .ms = ms, .value = reading});
            events.push_back({.kind = RunEvent::Kind::Reseed, .ms = ms, .value = reading});
            events.push_back({.kind = RunEvent::Kind::Draw, .ms = ms});
        }
        return *this;
    }
    LogBuilder& Record(int16_t column)
    {
        // The record's tick carries a full count of 30, unlike the staggers' ticks, whose counts
        // run 0, 1, 2 and so on.
        events.push_back({.kind = RunEvent::Kind::StaggerTick, .ms = ms, .x = kOrigin, .y = kOrigin, .caunt = 30});
        events.push_back({.kind = RunEvent::Kind::Record, .ms = ms, .column = column});
        ms += 1000;
        return *this;
    }
};

TEST(ScheduleOf, TakesWalksCutShortAndRecordedWalksAlike)
{
    // The second Staggers call restarts the count at 0, which ends the first walk unrecorded after
    // 10 staggers (column 0). The second walk then begins at stagger index 10, giving 40 stagger
    // times in all.
    const Schedule schedule = ScheduleOf(Mode::Planar, LogBuilder{}.Staggers(10).Staggers(30).Record(2).events);
    ASSERT_EQ(schedule.walks.size(), 2u);
    EXPECT_EQ(schedule.walks[0].staggers, 10);
    EXPECT_EQ(schedule.walks[0].column, 0);
    EXPECT_EQ(schedule.walks[1].staggers, 30);
    EXPECT_EQ(schedule.walks[1].firstStagger, 10);
    EXPECT_EQ(schedule.walks[1].column, 2);
    EXPECT_EQ(schedule.records, 1);
    EXPECT_EQ(schedule.staggerMs.size(), 40u);
}

struct BrokenLog {
    std::string name;
    std::vector<RunEvent> events;
};

void PrintTo(const BrokenLog& c, std::ostream* os)
{
    *os << c.name;
}

class UnreplayableLog : public testing::TestWithParam<BrokenLog> {};

TEST_P(UnreplayableLog, IsRefused)
{
    EXPECT_THROW(ScheduleOf(Mode::Planar, GetParam().events), std::logic_error);
}

std::vector<BrokenLog> BrokenLogs()
{
    std::vector<BrokenLog> logs;
    // Each broken log starts from one valid walk of 30 staggers recorded in column 1. There e[0]
    // to e[3] are the first stagger's tick, clock reading, reseed and draw.
    const auto add = [&logs](std::string name, auto change) {
        LogBuilder log;
        log.Staggers(30).Record(1);
        change(log.events);
        logs.push_back({std::move(name), log.events});
    };
    using Events = std::vector<RunEvent>;
    add("ReseedFromAnotherValue", [](Events& e) { e[2].value += 1.0f; });
    add("DrawWithoutReseed", [](Events& e) { e.erase(e.begin() + 2); });
    // Removing the clock reading leaves the reseed at e[1], straight after the tick.
    add("ReseedWithoutClockReading", [](Events& e) { e.erase(e.begin() + 1); });
    // Duplicates the draw, so one tick draws twice.
    add("TwoDraws", [](Events& e) { e.insert(e.begin() + 3, e[3]); });
    // A copy of the first clock reading placed before any tick.
    add("ClockReadOutsideATick", [](Events& e) { e.insert(e.begin(), e[1]); });
    // The first tick claims 5 earlier staggers that no walk contains.
    add("StaggerContinuingNoWalk", [](Events& e) { e[0].caunt = 5; });
    // Dropping the first stagger's four events leaves 29 staggers before the record.
    add("RecordOfAShortWalk", [](Events& e) { e.erase(e.begin(), e.begin() + 4); });
    // A second tick with no clock reading, reseed or draw after it.
    add("TickDoingNothing", [](Events& e) { e.insert(e.begin(), e[0]); });
    add("SameColumnTwice", [](Events& e) {
        const Events again = LogBuilder{}.Staggers(30).Record(1).events;
        e.insert(e.end(), again.begin(), again.end());
    });
    // The last event is the Record, whose column is moved beyond the table.
    add("ColumnBeyondTheTable", [](Events& e) { e.back().column = 52; });
    return logs;
}

INSTANTIATE_TEST_SUITE_P(Logs, UnreplayableLog, testing::ValuesIn(BrokenLogs()),
                         [](const testing::TestParamInfo<BrokenLog>& row) { return row.param.name; });

// --- The replays against the engine, byte for byte ---------------------------------------------

std::string Captured(const std::function<void(std::FILE*)>& write)
{
    char* text = nullptr;
    size_t size = 0;
    // open_memstream is POSIX. text and size are valid only after fclose, and the buffer then
    // belongs to the caller, hence free.
    std::FILE* out = open_memstream(&text, &size);
    write(out);
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

struct Output {
    std::string json;
    std::string csv;
};

Output Simulate(const Plan& plan)
{
    Output output;
    Summary summary;
    summary.mode = plan.mode;
    summary.seed = plan.seed;
    summary.perTrial = stats::Expect(stats::FinalPositions(plan.mode));
    // The CSV is captured first, because SimulateRuns fills summary.totals there and the JSON
    // written afterwards includes those totals.
    output.csv = Captured([&](std::FILE* out) {
        CsvWriter csv(out);
        summary.totals =
            SimulateRuns(plan, [&csv](int64_t run, const RunResult& result) { csv.WriteRun(run, result); });
        csv.Flush();
    });
    output.json = Captured([&](std::FILE* out) { WriteJson(out, summary); });
    return output;
}

// A seed whose first run starts less than a run's length before midnight, so that it crosses it.
uint64_t MidnightSeed()
{
    // Tries seeds upward from 0 and returns the first one whose run 0 starts within one run length
    // of the end of the day.
    for (uint64_t seed = 0;; ++seed)
        if (RunClockStartMs(seed, 0) > kDayMs - kRunLengthMs)
            return seed;
}

struct SameOutputCase {
    std::string name;
    Mode mode;
    uint64_t seed;
    int64_t runs;
};

void PrintTo(const SameOutputCase& c, std::ostream* os)
{
    *os << c.name;
}

// Short plans for many seeds; per mode, one long enough for a second block of the engine partly
// filled, and for several chunks of a kernel on each thread with a last group only partly filled.
std::vector<SameOutputCase> SameOutputCases()
{
    constexpr int64_t kLong = 700;
    static_assert(kLong > kEngineBlockRuns && kLong < 2 * kEngineBlockRuns);
    std::vector<SameOutputCase> cases;
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const std::string m = mode == Mode::Planar ? "Planar" : "Linear";
        cases.push_back({m + "Seed1", mode, 1, 40});
        cases.push_back({m + "Seed2", mode, 2, 40});
        // The largest 64-bit seed.
        cases.push_back({m + "LargestSeed", mode, 0xFFFFFFFFFFFFFFFFu, 40});
        cases.push_back({m + "MidnightSeed", mode, MidnightSeed(), 40});
        cases.push_back({m + "TwoBlocks", mode, 20240601, kLong});
    }
    return cases;
}

class SameOutput : public testing::TestWithParam<SameOutputCase> {};

// The JSON and the CSV (every run's table, in run order) of the engine on one thread, byte for byte
// from the engine on more threads and from every batched kernel on one thread or two.
TEST_P(SameOutput, WhateverTheKernelAndThreads)
{
    const SameOutputCase& c = GetParam();
    // The reference is the engine on a single thread. Every other pairing must reproduce its
    // output.
    const Plan engine{c.mode, c.seed, c.runs, 1, KernelId::Engine};
    const Output expected = Simulate(engine);
    // One header line plus one line per trial of every run.
    ASSERT_EQ(std::count(expected.csv.begin(), expected.csv.end(), '\n'), 1 + c.runs * kTrialsPerRun);
    // The engine on 2 and 3 threads, then each batched kernel on 1 and 2 threads.
    std::vector<std::pair<KernelId, int>> others = {{KernelId::Engine, 2}, {KernelId::Engine, 3}};
    for (const KernelId kernel : BatchedKernels())
        for (const int threads : {1, 2})
            others.emplace_back(kernel, threads);
    for (const auto& [kernel, threads] : others) {
        Plan plan = engine;
        plan.kernel = kernel;
        plan.threads = threads;
        const Output output = Simulate(plan);
        EXPECT_EQ(output.json, expected.json) << KernelName(kernel) << ", " << threads << " threads";
        // EXPECT_TRUE reports only the kernel and thread count, without printing both whole CSV
        // texts.
        EXPECT_TRUE(output.csv == expected.csv) << KernelName(kernel) << ", " << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SameOutput, testing::ValuesIn(SameOutputCases()),
                         [](const testing::TestParamInfo<SameOutputCase>& row) { return row.param.name; });

TEST(ReplayedRuns, TheMidnightSeedsFirstRunCrossesMidnight)
{
    const int32_t start = RunClockStartMs(MidnightSeed(), 0);
    EXPECT_GT(start + kRunLengthMs, kDayMs);
    EXPECT_LT(start, kDayMs);
}

// --- The check against the engine at run time ------------------------------------------------

TEST(EngineCheck, TakesTheFirstRunAndAboutOneIn256SpreadOverEveryLane)
{
    // 2^18 = 262144 runs, so about 1024 should be checked. The tolerance of 4 * sqrt(1024) = 128
    // is four standard deviations of a count that is roughly Poisson.
    constexpr int64_t kRuns = 1 << 18;
    int64_t checked = 0;
    std::set<int64_t> lanes;
    for (int64_t run = 0; run < kRuns; ++run) {
        if (CheckedAgainstTheEngine(RunGeneratorState(7, run), run)) {
            ++checked;
            // A lane is the run's position within a group of 64 consecutive runs.
            lanes.insert(run % 64);
        }
    }
    EXPECT_TRUE(CheckedAgainstTheEngine(RunGeneratorState(7, 0), 0));
    EXPECT_NEAR(static_cast<double>(checked), kRuns / 256.0, 4 * std::sqrt(kRuns / 256.0));
    EXPECT_EQ(lanes.size(), 64u) << "every lane of a group of 64 runs is checked from time to time";
}

// A kernel that replays with the fastest kernel, then moves the end of the first recorded trial of
// the run whose generator state is s_faultyState.
std::atomic<uint64_t> s_faultyState{0};

void FaultyReplay(const Schedule& schedule, std::span<const uint64_t> states, std::span<const int32_t> clockStarts,
                  std::span<RunEnds> ends)
{
    ReplayOf(BestKernel())(schedule, states, clockStarts, ends);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == s_faultyState)
            ends[i][0].x = static_cast<int8_t>(ends[i][0].x + 2);
}

TEST(EngineCheck, AReplayThatDiffersFromTheEngineInACheckedRunStopsTheSimulationOnce)
{
    const uint64_t seed = 99;
    // The search starts at run 1, so the faulty run is a checked run other than the first one.
    int64_t target = 1;
    while (!CheckedAgainstTheEngine(RunGeneratorState(seed, target), target))
        ++target;
    s_faultyState = RunGeneratorState(seed, target);
    // 300 runs past the target on 2 threads, so other runs are in flight when the mismatch is
    // found.
    Plan plan{Mode::Planar, seed, target + 300, 2, BestKernel()};
    int64_t reported = 0;
    try {
        SimulatorTestAccess::SimulateRuns(plan, FaultyReplay, [&reported](int64_t, const RunResult&) { ++reported; });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // The message counts runs from 1, so run index target appears as target + 1.
        EXPECT_EQ(error.what(), "run " + std::to_string(target + 1) + " of the " +
                                    std::string(KernelName(BestKernel())) + " kernel differs from the engine's");
    }
    // The failing block stops the simulation before any of its runs reach the callback.
    EXPECT_EQ(reported, 0) << "no run of the failing block is reported";
}

// --- Choosing a kernel ---------------------------------------------------------------------------

TEST(KernelChoice, AKernelRunsOnlyWhereTheProcessorOffersItsInstructions)
{
    struct Row {
        CpuFeatures cpu;
        // Whether the scalar, AVX2 and AVX-512 kernels may run on a processor with those features.
        bool scalar, avx2, avx512;
    };
    for (const Row& row : {Row{{false, false}, true, false, false}, Row{{true, false}, true, true, false},
                           Row{{true, true}, true, true, true}}) {
        EXPECT_TRUE(KernelRuns(KernelId::Engine, row.cpu));
        EXPECT_EQ(KernelRuns(KernelId::Scalar, row.cpu), row.scalar);
        EXPECT_EQ(KernelRuns(KernelId::Avx2, row.cpu), row.avx2);
        EXPECT_EQ(KernelRuns(KernelId::Avx512, row.cpu), row.avx512);
    }
    // The best kernel is the last available one, the most capable that the processor runs.
    EXPECT_EQ(BestKernel(), AvailableKernels().back());
    EXPECT_EQ(AvailableKernels().front(), KernelId::Engine);
}

TEST(KernelChoice, NamesAreTheOptionsValues)
{
    for (const KernelId kernel : {KernelId::Engine, KernelId::Scalar, KernelId::Avx2, KernelId::Avx512})
        EXPECT_EQ(KernelNamed(KernelName(kernel)), kernel);
    // Names are matched exactly, so an upper-case spelling is not a kernel name.
    EXPECT_EQ(KernelNamed("AVX512"), std::nullopt);
    EXPECT_EQ(KernelNamed(""), std::nullopt);
}

// --- The simulated clock -------------------------------------------------------------------------

TEST(SimulatedClock, ReadsEveryMillisecondOfTheDayAsItsThousandthPart)
{
    for (int32_t ms = 0; ms < kDayMs; ++ms) {
        // Computed through double and rounded once to float. The test checks every millisecond of
        // the day against that single rounding of ms / 1000.
        const float reading = ClockReading<float, double>(ms);
        if (reading != static_cast<float>(ms / 1000.0))
            FAIL() << ms << " ms reads " << reading;
    }
}

TEST(SimulatedClock, PassesMidnightOnce)
{
    EXPECT_EQ(TimeOfDayMs(kDayMs - 100, 50), kDayMs - 50);
    // Elapsed time that reaches the end of the day wraps to 0.
    EXPECT_EQ(TimeOfDayMs(kDayMs - 100, 100), 0);
    // A run starting 1 ms before midnight ends kRunLengthMs - 1 ms after it; the wrap happens
    // once, never twice.
    EXPECT_EQ(TimeOfDayMs(kDayMs - 1, static_cast<int32_t>(kRunLengthMs)), kRunLengthMs - 1);
}

} // namespace
} // namespace sim
} // namespace rw
