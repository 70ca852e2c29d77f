/*
 * Checks the simulator layer that replays the program's timing. A Scheduler hands out the ticks of
 * two timers in milliseconds, and SimRandomSource reads the time of day from it. A Simulator
 * drives one whole run through the window and engine and fills a RunResult table, and SimulateRuns
 * spreads many runs over threads and sums them into Totals. One run is checked cell by cell
 * against a replay with Generator and stats::Stagger. Many runs are checked with Pearson
 * chi-square tests and mean distances against the exact distributions from stats.
 */
#include "simulatortestaccess.h"

#include "tools/kernels.h"
#include "tools/simulator.h"
#include "stats/theory.h"
#include "stats/walkstats.h"

#include "engine/generator.h"
#include "engine/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rw {

// Names the mode in test output instead of its bytes.
static void PrintTo(Mode mode, std::ostream* os)
{
    *os << (mode == Mode::Planar ? "planar" : "linear");
}

namespace sim {
namespace {

// --- Scheduler -------------------------------------------------------------------------------

TEST(Scheduler, FirstTickComesOneIntervalAfterTurningOn)
{
    // Each interval counts from the moment its timer is turned on: Timer2, turned on at 0, ticks
    // at 4000, and Timer1, turned on at 4000, ticks 100 ms later at 4100.
    Scheduler s;
    s.SetTimer(TimerId::Timer2, true);
    TimerId t{};
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_EQ(t, TimerId::Timer2);
    EXPECT_EQ(s.now(), 4000);
    s.SetTimer(TimerId::Timer1, true);
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_EQ(t, TimerId::Timer1);
    EXPECT_EQ(s.now(), 4100);
}

TEST(Scheduler, TurningOnARunningTimerDoesNotRestartIt)
{
    // With both timers on from 0, the first 25 ticks are all Timer1's, at 100 to 2500. Turning
    // Timer2 on again at 2500 keeps its due time of 4000 rather than moving it to 6500.
    Scheduler s;
    s.SetTimer(TimerId::Timer2, true);
    s.SetTimer(TimerId::Timer1, true);
    TimerId t{};
    for (int k = 0; k < 25; ++k)
        ASSERT_TRUE(s.NextTick(t));
    ASSERT_EQ(s.now(), 2500);
    s.SetTimer(TimerId::Timer2, true);
    s.SetTimer(TimerId::Timer1, false);
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_EQ(t, TimerId::Timer2);
    EXPECT_EQ(s.now(), 4000);
}

TEST(Scheduler, TurningOffAndOnStartsAFreshInterval)
{
    // Turned off and on again at 100, Timer1 next ticks at 200, and once every timer is off
    // NextTick returns false.
    Scheduler s;
    s.SetTimer(TimerId::Timer1, true);
    TimerId t{};
    ASSERT_TRUE(s.NextTick(t));
    s.SetTimer(TimerId::Timer1, false);
    s.SetTimer(TimerId::Timer1, true);
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_EQ(s.now(), 200);
    s.SetTimer(TimerId::Timer1, false);
    EXPECT_FALSE(s.NextTick(t));
}

TEST(Scheduler, TimerOneTicksFirstWhenBothAreDueTogether)
{
    Scheduler s;
    s.SetTimer(TimerId::Timer2, true);
    s.SetTimer(TimerId::Timer1, true);
    TimerId t{};
    while (s.now() < 3900)
        ASSERT_TRUE(s.NextTick(t));
    // Timer1's next tick is due at 4000 too.
    ASSERT_TRUE(s.NextTick(t));
    // At the 4000 tie Timer1 is delivered first and the clock stays at 4000 for Timer2's tick.
    EXPECT_EQ(t, TimerId::Timer1);
    EXPECT_EQ(s.now(), 4000);
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_EQ(t, TimerId::Timer2);
    EXPECT_EQ(s.now(), 4000);
}

TEST(SimRandomSource, ClockIsTheTimeOfDayAndWrapsAtMidnight)
{
    Scheduler s;
    SimRandomSource random(s);
    // The second argument is the clock in ms. 100 ms before midnight reads as 86399.9 s, and one
    // 100 ms Timer1 tick later the reading wraps to 0.
    random.Restart(1, kDayMs - 100);
    EXPECT_FLOAT_EQ(random.ReadClock(), 86399.9f);
    s.SetTimer(TimerId::Timer1, true);
    TimerId t{};
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_EQ(random.ReadClock(), 0.0f);
    ASSERT_TRUE(s.NextTick(t));
    EXPECT_FLOAT_EQ(random.ReadClock(), 0.1f);
}

// --- One run ---------------------------------------------------------------------------------

int CellInteger(const ShortText& c)
{
    // Parses the whole cell as a decimal int. A failed parse or any trailing character fails the
    // expectation, and v stays 0 when from_chars fails.
    int v = 0;
    const std::string_view text = c.view();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "'" << text << "'";
    return v;
}

class OneRun : public testing::TestWithParam<Mode> {};

TEST_P(OneRun, FollowsTheNominalTimelineWithTheProgramsGenerator)
{
    // Trial t starts on the Timer2 tick 4000 t ms after the start button, and its staggers come
    // 100, 200, ..., 3000 ms later, each reseeding from the clock it reads then. Replaying that
    // timeline with the same generator and the move rule must give every cell of the table.
    const Mode mode = GetParam();
    const uint64_t state = 0x9E3779B97F4A7C15u;
    // 10:00:00 plus 123 ms, so the clock readings are not whole tenths of a second.
    const int64_t clockStart = 10 * 3'600'000 + 123;
    Simulator simulator(mode);
    RunResult result;
    simulator.Run(state, clockStart, result);

    Generator generator(state);
    std::vector<int> counts(kCounterCount, 0);
    double distanceSum = 0.0;
    ASSERT_EQ(result.trials, kTrialsPerRun);
    for (int trial = 1; trial <= kTrialsPerRun; ++trial) {
        stats::GridPoint p;
        for (int k = 1; k <= kStaggersPerTrial; ++k) {
            // With 4000 and 100 ms intervals, trial 1's first stagger reads 36000.123 + 4.1 =
            // 36004.223 s.
            const int64_t ms = clockStart + trial * kTimer2IntervalMs + k * kTimer1IntervalMs;
            // ms % kDayMs wraps past midnight; the seconds are narrowed to float like the
            // program's clock reading.
            generator.Reseed(static_cast<float>(static_cast<double>(ms % kDayMs) / 1000.0));
            // The draw becomes a direction 1 to 4 as floor(4 r) + 1, and Stagger moves the point
            // one step.
            p = stats::Stagger(mode, static_cast<int>(4.0f * generator.NextRandom()) + 1, p);
        }
        const size_t column = static_cast<size_t>(trial - 1);
        // Table cells hold offsets from kOrigin, not grid coordinates.
        const int x = p.x - kOrigin;
        const int y = p.y - kOrigin;
        EXPECT_EQ(CellInteger(result.table[RowIndex(TableRow::xz)][column]), x) << "trial " << trial;
        EXPECT_EQ(CellInteger(result.table[RowIndex(TableRow::yz)][column]), y) << "trial " << trial;
        const double d = std::sqrt(static_cast<double>(x * x + y * y));
        // kr must be the exact text OneDecimalText gives for the Euclidean distance, so a trial
        // ending at x = 3, y = -4 must show the text for 5.
        EXPECT_EQ(result.table[RowIndex(TableRow::kr)][column].view(), OneDecimalText(d).view()) << "trial " << trial;
        distanceSum += d;
        // CounterIndex is negative for a final point that no counter takes, so such trials add to
        // no count here.
        if (const int k = stats::CounterIndex(mode, p); k >= 0)
            ++counts[static_cast<size_t>(k)];
    }
    EXPECT_EQ(std::vector<int>(result.counts.begin(), result.counts.end()), counts);
    // AddRun folds one RunResult into Totals. Its distance sum must match the replay's up to
    // rounding.
    Totals totals;
    AddRun(result, totals);
    EXPECT_NEAR(totals.DistanceSum(), distanceSum, 1e-9);
}

TEST_P(OneRun, EndsIdleWithEverythingClearedForTheNextRun)
{
    // After a run, the panel's usable controls must be back in their idle set, with the engine's
    // ct and every dosu entry at zero. A second Run with the same arguments must then give an
    // equal RunResult.
    Simulator simulator(GetParam());
    RunResult first;
    simulator.Run(7, 0, first);
    const SimWindow& panel = simulator.window();
    EXPECT_TRUE(panel.IsUsable(Control::Command6));
    EXPECT_TRUE(panel.IsUsable(Control::Command3));
    EXPECT_TRUE(panel.IsUsable(Control::Command8));
    EXPECT_FALSE(panel.IsUsable(Control::Command4));
    EXPECT_FALSE(panel.IsUsable(Control::Command7));
    EXPECT_TRUE(panel.IsUsable(Control::Option1));
    EXPECT_TRUE(panel.IsUsable(Control::Option2));
    EXPECT_EQ(simulator.engine().state().ct, 0);
    for (float c : simulator.engine().dosu())
        EXPECT_EQ(c, 0.0f);

    // The same run again on the same simulator gives the same table: nothing leaks between runs.
    RunResult second;
    simulator.Run(7, 0, second);
    EXPECT_TRUE(first == second);
}

// A click on an unusable button never reaches its handler, so a run that needs one cannot be made.
TEST(OneRunRefused, WhenTheStartButtonIsUnusable)
{
    Simulator simulator(Mode::Planar);
    // Starts a run directly on the window's control, leaving the start button unusable, so Run
    // must throw a logic_error with the message checked below.
    SimulatorTestAccess::control(simulator).StartRun();
    RunResult result;
    try {
        simulator.Run(1, 0, result);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "start button unusable before a run");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, OneRun, testing::Values(Mode::Planar, Mode::Linear),
                         [](const testing::TestParamInfo<Mode>& row) {
                             return row.param == Mode::Planar ? "Planar" : "Linear";
                         });

// --- Many runs -------------------------------------------------------------------------------

struct Collected {
    Totals totals;
    std::vector<std::string> tables; // every run's cells, in run order
};

// Runs one plan through SimulateRuns and keeps each run's table flattened into one comma-separated
// string, so whole runs can be compared as strings.
Collected Collect(Mode mode, uint64_t seed, int64_t runs, int threads)
{
    Collected c;
    c.totals = SimulateRuns({mode, seed, runs, threads}, [&c](int64_t run, const RunResult& r) {
        // Runs must reach the callback in order 0, 1, 2, ... whatever the thread count, since each
        // index must equal the number of tables already kept.
        EXPECT_EQ(run, static_cast<int64_t>(c.tables.size()));
        std::string cells;
        for (const auto& row : r.table)
            for (const ShortText& cell : row)
                cells.append(cell.view()).push_back(',');
        c.tables.push_back(std::move(cells));
    });
    return c;
}

TEST(SimulateRuns, UsesNoMoreThreadsThanRunsOrCores)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The thread count is the least of runs, requested threads and cores: 256 runs with 3
    // requested gives 3, or fewer on a smaller machine, and a single run or a single requested
    // thread gives 1.
    EXPECT_EQ(UsableThreads(256, 3), std::min(3, cores));
    EXPECT_EQ(UsableThreads(256, 1'000'000), cores);
    EXPECT_EQ(UsableThreads(1, 1'000'000), 1);
    EXPECT_EQ(UsableThreads(256, 1), 1);
}

TEST(SimulateRuns, DifferentSeedsGiveDifferentRuns)
{
    // Seeds 1 and 2 must differ somewhere in three runs, and within one plan the first two runs
    // must differ.
    EXPECT_NE(Collect(Mode::Linear, 1, 3, 1).tables, Collect(Mode::Linear, 2, 3, 1).tables);
    // Runs of one plan differ from each other too.
    const Collected c = Collect(Mode::Linear, 1, 3, 1);
    EXPECT_NE(c.tables[0], c.tables[1]);
}

// --- The simulated trials against the exact distribution --------------------------------------

class SimulatedTrials : public testing::TestWithParam<Mode> {
protected:
    static constexpr int64_t kRuns = 1961; // 100 011 trials
};

TEST_P(SimulatedTrials, MatchTheExactDistribution)
{
    const Mode mode = GetParam();
    const stats::FinalPositions exact(mode);
    const stats::Expectation expectation = stats::Expect(exact);

    // Final positions, one cell per reachable grid point.
    std::map<std::pair<int, int>, int64_t> positions;
    // Two threads and BestKernel. Each trial's cells are turned back into grid coordinates by
    // adding kOrigin, the frame that exact's low to high range uses.
    const Totals totals = SimulateRuns({mode, 20240601, kRuns, 2, BestKernel()}, [&](int64_t, const RunResult& r) {
        for (size_t column = 0; column < static_cast<size_t>(r.trials); ++column) {
            const int x = CellInteger(r.table[RowIndex(TableRow::xz)][column]) + kOrigin;
            const int y = CellInteger(r.table[RowIndex(TableRow::yz)][column]) + kOrigin;
            ++positions[{x, y}];
        }
    });
    ASSERT_EQ(totals.trials, kRuns * kTrialsPerRun);

    std::vector<int64_t> observed;
    std::vector<double> probabilities;
    for (int y = exact.low(); y <= exact.high(); ++y) {
        for (int x = exact.low(); x <= exact.high(); ++x) {
            const double p = exact.Probability(x, y);
            const auto found = positions.find({x, y});
            const int64_t count = found == positions.end() ? 0 : found->second;
            // Points that neither theory nor the simulation reach are dropped. A reached point
            // with probability 0 is kept, so it pulls the fit down.
            if (p == 0.0 && count == 0)
                continue;
            observed.push_back(count);
            probabilities.push_back(p);
        }
    }
    const stats::ChiSquare byPosition = stats::PearsonChiSquare(observed, probabilities);
    EXPECT_GT(byPosition.pValue, 1e-4) << "final positions: chi-square " << byPosition.statistic << ", "
                                       << byPosition.degreesOfFreedom << " degrees of freedom";

    // The engine's own counters, classes included, against the exact counter probabilities.
    observed.assign(totals.counts.begin(), totals.counts.end());
    // Uncounted trials form one more category, so the categories cover every trial.
    observed.push_back(totals.uncounted);
    probabilities.assign(expectation.counters.begin(), expectation.counters.end());
    probabilities.push_back(expectation.uncounted);
    const stats::ChiSquare byCounter = stats::PearsonChiSquare(observed, probabilities);
    EXPECT_GT(byCounter.pValue, 1e-4) << "counters: chi-square " << byCounter.statistic << ", "
                                      << byCounter.degreesOfFreedom << " degrees of freedom";

    // The mean distance within five standard errors; the exact variance is E[d^2] - E[d]^2.
    double meanSquare = 0.0;
    for (int y = exact.low(); y <= exact.high(); ++y)
        for (int x = exact.low(); x <= exact.high(); ++x)
            meanSquare += exact.Probability(x, y) * ((x - 15) * (x - 15) + (y - 15) * (y - 15));
    const double n = static_cast<double>(totals.trials);
    // The standard error of the mean distance over n trials is sqrt(Var / n).
    const double standardError = std::sqrt((meanSquare - expectation.distance * expectation.distance) / n);
    EXPECT_NEAR(totals.DistanceSum() / n, expectation.distance, 5 * standardError);
}

INSTANTIATE_TEST_SUITE_P(Modes, SimulatedTrials, testing::Values(Mode::Planar, Mode::Linear),
                         [](const testing::TestParamInfo<Mode>& row) {
                             return row.param == Mode::Planar ? "Planar" : "Linear";
                         });

// --- Trials the window does not make ---------------------------------------------------------

struct OtherTrials {
    Mode mode;
    Field field;
    int staggers;
};

void PrintTo(const OtherTrials& t, std::ostream* os)
{
    *os << (t.mode == Mode::Planar ? "planar, " : "linear, ") << t.staggers << " staggers"
        << (t.field == Field::Open ? ", open field" : ", with the edges");
}

class SimulatedOtherTrials : public testing::TestWithParam<OtherTrials> {
protected:
    static constexpr int64_t kRuns = 400; // 20 400 trials
};

// The simulator's counts and distances, as its reports take them, against the exact theory of
// that many staggers on that field.
TEST_P(SimulatedOtherTrials, MatchTheExactDistribution)
{
    const OtherTrials& t = GetParam();
    const stats::Theory theory = stats::TheoryOf(t.mode, t.field, t.staggers);
    // Aggregate order is mode, seed, runs, threads, kernel. The staggers and field are set after
    // it.
    Plan plan{t.mode, 8128, kRuns, 2, BestKernel()};
    plan.staggers = t.staggers;
    plan.field = t.field;

    // The window's view of each trial: the class of its distance in planar mode, its x in linear.
    const std::vector<double>& probabilities = t.mode == Mode::Planar ? theory.distanceClasses : theory.finalX;
    // Sized one past the theory's cells. Outcomes the theory does not list land in the last cell.
    std::vector<int64_t> byCell(probabilities.size() + 1, 0); // the last: where theory puts nothing
    const Totals totals = SimulateRuns(plan, [&](int64_t, const RunResult& r) {
        ASSERT_EQ(r.trials, kTrialsPerRun);
        for (size_t column = 0; column < static_cast<size_t>(r.trials); ++column) {
            const int x = CellInteger(r.table[RowIndex(TableRow::xz)][column]);
            const int y = CellInteger(r.table[RowIndex(TableRow::yz)][column]);
            EXPECT_EQ(r.table[RowIndex(TableRow::kr)][column].view(),
                      OneDecimalText(std::sqrt(static_cast<double>(x * x + y * y))).view());
            // Planar trials go to the class of x*x + y*y; linear trials go to x shifted by
            // theory.lowestX, so x = lowestX is cell 0. A negative or too-large cell goes to the
            // extra last cell.
            const int cell = t.mode == Mode::Planar ? stats::DistanceClassOfSquare(x * x + y * y) : x - theory.lowestX;
            ++byCell[cell >= 0 && cell < static_cast<int>(probabilities.size()) ? static_cast<size_t>(cell)
                                                                                 : probabilities.size()];
        }
    });
    ASSERT_EQ(totals.trials, kRuns * kTrialsPerRun);
    std::vector<double> cells = probabilities;
    // The extra cell expects probability 0, so any trial landing there counts against the fit.
    cells.push_back(0.0);
    const stats::ChiSquare byClass = stats::PearsonChiSquare(byCell, cells);
    EXPECT_GT(byClass.pValue, 1e-4) << "final positions: chi-square " << byClass.statistic << ", "
                                    << byClass.degreesOfFreedom << " degrees of freedom";

    // The main window's counters, which the reports test, the uncounted trials included.
    std::vector<int64_t> observed(totals.counts.begin(), totals.counts.end());
    observed.push_back(totals.uncounted);
    std::vector<double> expected(theory.counters.begin(), theory.counters.end());
    expected.push_back(theory.uncounted);
    const stats::ChiSquare byCounter = stats::PearsonChiSquare(observed, expected);
    EXPECT_GT(byCounter.pValue, 1e-4) << "counters: chi-square " << byCounter.statistic << ", "
                                      << byCounter.degreesOfFreedom << " degrees of freedom";

    const double n = static_cast<double>(totals.trials);
    // The allowed error is five of the theory's standard deviations divided by sqrt(n).
    EXPECT_NEAR(totals.DistanceSum() / n, theory.meanDistance, 5 * theory.SdDistance() / std::sqrt(n));

    // As with the window's trials, the threads change nothing.
    plan.threads = 1;
    // SimulateRuns with no callback still returns Totals, and they must equal the two-thread
    // Totals exactly.
    EXPECT_TRUE(SimulateRuns(plan) == totals);
}

INSTANTIATE_TEST_SUITE_P(Staggers, SimulatedOtherTrials,
                         testing::Values(OtherTrials{Mode::Planar, Field::Open, 30},
                                         OtherTrials{Mode::Planar, Field::Edged, 120},
                                         OtherTrials{Mode::Planar, Field::Open, 480},
                                         OtherTrials{Mode::Linear, Field::Edged, 120},
                                         OtherTrials{Mode::Linear, Field::Open, 7}),
                         [](const testing::TestParamInfo<OtherTrials>& row) {
                             // Names such as PlanarEdged120 join mode, field and stagger count.
                             return std::string(row.param.mode == Mode::Planar ? "Planar" : "Linear") +
                                    (row.param.field == Field::Open ? "Open" : "Edged") +
                                    std::to_string(row.param.staggers);
                         });

} // namespace
} // namespace sim
} // namespace rw
