/*
 * Drives RunControl through a Bench that holds the engine, a window whose timers, flags, labels
 * and table cells can be read back, a queue of random draws and a log of window calls. The helpers
 * tick Timer1 (a stagger) and Timer2 (a trial) only while the window has that timer on. A stagger
 * queues a direction only while the count of staggers is below kStaggersPerTrial, so the tick that
 * records a trial draws nothing. Most tests compare the whole set of window flags against an
 * ExpectedFlags for the run state. HiddenButtonsTest reads the last Command1 and Command2 settings
 * that one operation leaves in the log.
 */
#include "engine/runcontrol.h"

#include "tests/engine/fakes/bench.h"
#include "tests/engine/fakes/runstates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace rw {
namespace {

using fakes::Bench;
using fakes::ExpectedFlags;
using fakes::RunState;
using Log = std::vector<std::string>;

// One Timer1 tick, as the window delivers it only while Timer1 is on; draws direction d if it staggers.
void stagger(Bench& b, char d = '1')
{
    ASSERT_TRUE(b.window.on(TimerId::Timer1)) << "Timer1 ticked while off";
    // The tick that comes with caunt already at kStaggersPerTrial records the trial and draws
    // nothing. Queuing a direction for it would leave one draw over for the next trial.
    if (b.state().caunt < kStaggersPerTrial)
        b.random.pushDirections(std::string(1, d));
    b.engine.StaggerTick();
}

void staggers(Bench& b, int count)
{
    // Cycles through the four directions by k % 4, so a count of 10 draws 1234123412.
    for (int k = 0; k < count; ++k)
        stagger(b, "1234"[k % 4]);
}

// The remaining staggers of the trial under way with these directions, then the recording tick.
void completeTrial(Bench& b, const std::string& directions)
{
    // next indexes the given directions in order. at() throws if the string is shorter than the
    // staggers still to come. The 30-character strings passed in cover any point a trial can be
    // at.
    size_t next = 0;
    while (b.state().caunt < kStaggersPerTrial)
        stagger(b, directions.at(next++));
    // This is the recording tick: caunt is at kStaggersPerTrial by now, so stagger queues nothing.
    stagger(b);
    EXPECT_FALSE(b.window.on(TimerId::Timer1)) << "the record turns Timer1 off";
}

void trialTick(Bench& b)
{
    ASSERT_TRUE(b.window.on(TimerId::Timer2)) << "Timer2 ticked while off";
    b.control.TrialTick();
}

// A different walk for every trial, so that the run fills varied columns and counters.
std::string walkOfTrial(int trial)
{
    std::string walk;
    // Trial 1 starts with k = 0 giving (0 + 0 + 1) % 4 = 1, which is '2', then k = 1 giving 5 % 4
    // = 1, '2' again, then k = 2 giving 11 % 4 = 3, '4'. The walk is always kStaggersPerTrial
    // long, so it can complete a trial from its first stagger.
    for (int k = 0; k < kStaggersPerTrial; ++k)
        walk += "1234"[(k * k + 3 * k * trial + trial) % 4];
    return walk;
}

class RunControlTest : public ::testing::Test {
protected:
    void SetUp() override { b.StartUp(); }

    std::string flags(const ExpectedFlags& expected) const
    {
        // The tests take an empty result as a full match, so EXPECT_EQ against "" prints the
        // mismatch when one flag is wrong.
        return fakes::FlagMismatch(b.window, expected);
    }

    bool columnEmpty(int column) const
    {
        // All three rows must be empty. A column with only some rows written is neither empty here
        // nor filled below.
        return b.window.cell(TableRow::xz, column).empty() && b.window.cell(TableRow::yz, column).empty()
            && b.window.cell(TableRow::kr, column).empty();
    }

    bool columnFilled(int column) const
    {
        return !b.window.cell(TableRow::xz, column).empty() && !b.window.cell(TableRow::yz, column).empty()
            && !b.window.cell(TableRow::kr, column).empty();
    }

    float counterSum() const
    {
        // Counts are whole numbers, so a float sum of them is exact at the sizes these tests
        // reach.
        const auto dosu = b.engine.dosu();
        return std::accumulate(dosu.begin(), dosu.end(), 0.0f);
    }

    Bench b;
};

TEST_F(RunControlTest, StartUpActivationGivesIdleAndLaterOnesChangeNothingThere)
{
    EXPECT_EQ(flags({.state = RunState::idle}), "");
    EXPECT_EQ(b.window.label72, "0");
    // Activations after the first one at start-up must leave the idle flags as they were.
    b.Activate();
    b.Activate();
    EXPECT_EQ(flags({.state = RunState::idle}), "");
}

TEST_F(RunControlTest, UninterruptedRunMakesFiftyOneTrialsThenStaysFinished)
{
    b.control.StartRun();
    EXPECT_EQ(flags({.state = RunState::starting}), "");

    // A trial that ends at x == 30 and y == 30 falls into no counter, as the far-corner case in
    // the engine tests shows. Such trials are subtracted so that the sum can be checked for any
    // walk.
    int uncounted = 0;
    for (int trial = 1; trial <= kTrialsPerRun; ++trial) {
        trialTick(b);
        // The trial number appears on the tick that starts the trial, before any stagger.
        ASSERT_EQ(b.window.label72, std::to_string(trial));
        ASSERT_EQ(flags({.state = RunState::running, .trialUnderWay = true}), "") << "trial " << trial;
        completeTrial(b, walkOfTrial(trial));
        ASSERT_EQ(flags({.state = RunState::running}), "") << "trial " << trial;
        ASSERT_TRUE(columnFilled(trial)) << "trial " << trial;
        if (b.state().x == 30 && b.state().y == 30)
            ++uncounted;
    }
    EXPECT_EQ(counterSum(), static_cast<float>(kTrialsPerRun - uncounted));

    // The tick after trial 51 starts nothing: the run turns finished and the number stays at 51.
    trialTick(b);
    EXPECT_EQ(flags({.state = RunState::finished}), "");
    EXPECT_EQ(b.window.label72, "51");

    // Every later tick of Timer2 only brings the walker back to the origin.
    const Log table = [&] {
        Log cells;
        for (int column = 1; column <= kTrialsPerRun; ++column)
            for (const TableRow row : {TableRow::xz, TableRow::yz, TableRow::kr})
                cells.push_back(b.window.cell(row, column));
        return cells;
    }();
    const std::string average = b.window.label74;
    const float sum = counterSum();
    for (int later = 0; later < 3; ++later) {
        // Moving x away first shows that the tick itself puts the walker back at 15; an unchanged
        // x would not prove that.
        b.engine.state().x = 21; // wherever it was shown, the tick puts it back
        // Cleared so the counts below cover only this one tick.
        b.ClearLog();
        trialTick(b);
        EXPECT_EQ(flags({.state = RunState::finished}), "");
        EXPECT_EQ(b.state().ct, 51);
        EXPECT_EQ(b.state().x, 15);
        EXPECT_EQ(b.window.spriteLeft, 15.0f);
        EXPECT_EQ(b.window.label2, "0");
        EXPECT_EQ(b.window.label6, "0");
        EXPECT_EQ(b.window.label72, "51");
        EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "MoveSprite 15 15"), 1);
        EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Timer1 on"), 0);
    }
    // k walks the snapshot in the same column-then-row order in which it was taken.
    for (int column = 1, k = 0; column <= kTrialsPerRun; ++column)
        for (const TableRow row : {TableRow::xz, TableRow::yz, TableRow::kr})
            EXPECT_EQ(b.window.cell(row, column), table[static_cast<size_t>(k++)]);
    EXPECT_EQ(b.window.label74, average);
    EXPECT_EQ(counterSum(), sum);
}

TEST_F(RunControlTest, StopDuringATrialLetsItFinishAndStartResumesWithTheNextNumber)
{
    b.control.StartRun();
    trialTick(b);
    staggers(b, 10);

    // The stop comes 10 staggers into trial 1. Timer1 stays on (trialUnderWay) so the trial can
    // still run to its record.
    b.control.StopRun();
    EXPECT_EQ(flags({.state = RunState::stopped, .trialUnderWay = true}), "");
    // Only the 20 remaining staggers use these directions; the rest of the string is never read.
    completeTrial(b, std::string(30, '3'));
    EXPECT_EQ(flags({.state = RunState::stopped}), "");
    EXPECT_TRUE(columnFilled(1));
    // The trial that was under way at the stop is still counted.
    EXPECT_EQ(counterSum(), 1.0f);

    b.control.StartRun();
    EXPECT_EQ(flags({.state = RunState::starting, .newRun = false}), "");
    // ct stays at 1 after the restart and only moves to 2 on the next Timer2 tick.
    EXPECT_EQ(b.state().ct, 1);
    trialTick(b);
    EXPECT_EQ(b.state().ct, 2);
    EXPECT_EQ(b.window.label72, "2");
    EXPECT_EQ(flags({.state = RunState::running, .trialUnderWay = true}), "");
}

TEST_F(RunControlTest, StopBeforeTheFirstTrialLocksTheModeAndOffersTheEmptyGraph)
{
    b.control.StartRun();
    b.control.StopRun();
    EXPECT_EQ(flags({.state = RunState::stopped}), "");
    EXPECT_EQ(b.state().ct, 0);
    // With no trial made at all, stopping still takes Option2.
    EXPECT_FALSE(b.window.usable(Control::Option2));

    b.control.OpenGraph();
    // The chart opened is the one for the mode in force, which after StartUp is Planar.
    EXPECT_EQ(b.window.graphWindows, std::vector<Mode>{Mode::Planar});
    EXPECT_EQ(counterSum(), 0.0f);
}

TEST_F(RunControlTest, ModeChosenBeforeTheFirstTickHoldsForTheWholeRun)
{
    b.control.StartRun();
    ASSERT_TRUE(b.window.usable(Control::Option2));
    // The mode is changed between StartRun and the first tick, while both options are still
    // usable.
    b.window.mode = Mode::Linear; // the pupil picks 直線移動 while waiting for the first trial

    trialTick(b);
    // From the first tick the option that was not chosen is taken, and the chosen one stays
    // usable.
    EXPECT_FALSE(b.window.usable(Control::Option1));
    EXPECT_TRUE(b.window.usable(Control::Option2));
    // 15 steps of 1 and then 15 of 2 end at shown x 30 only because linear mode sends direction 2
    // to the right.
    completeTrial(b, std::string(15, '1') + std::string(15, '2'));
    EXPECT_EQ(b.window.cell(TableRow::xz, 1), "30"); // direction 2 moved x: linear mode
    EXPECT_EQ(b.window.cell(TableRow::yz, 1), "0");
}

TEST_F(RunControlTest, ModeIsLockedFromTheFirstTickUntilInitialize)
{
    b.control.StartRun();
    trialTick(b);
    completeTrial(b, walkOfTrial(1));
    b.control.StopRun();
    // Neither coming back to the window nor a restart unlocks the mode.
    b.Activate();
    b.control.StartRun();
    EXPECT_FALSE(b.window.usable(Control::Option2)) << "resumed run";
    trialTick(b);
    b.control.StopRun();
    EXPECT_FALSE(b.window.usable(Control::Option2)) << "stopped again";
    EXPECT_TRUE(b.window.usable(Control::Option1));

    // Only InitializeRun gives both options back. It keeps the selected mode, as the Linear case
    // further down shows.
    b.control.InitializeRun();
    EXPECT_TRUE(b.window.usable(Control::Option1));
    EXPECT_TRUE(b.window.usable(Control::Option2));
    EXPECT_EQ(b.window.mode, Mode::Planar);
}

TEST_F(RunControlTest, StopDuringTrialFiftyOneThenStartFinishesWithoutAnotherTrial)
{
    b.control.StartRun();
    // Trials 1 to 50 complete here; trial 51 is then started and stopped 5 staggers in.
    for (int trial = 1; trial <= 50; ++trial) {
        trialTick(b);
        completeTrial(b, walkOfTrial(trial));
    }
    trialTick(b);
    staggers(b, 5);
    b.control.StopRun();
    // Trial 51 runs to its record after the stop, so ct reaches 51 before the run is started
    // again.
    completeTrial(b, walkOfTrial(51));
    b.control.StartRun();
    EXPECT_EQ(flags({.state = RunState::starting, .newRun = false}), "");

    b.ClearLog();
    // Since trial 51 is already done, this tick finishes the run without turning Timer1 on or
    // showing a new number.
    trialTick(b);
    EXPECT_EQ(flags({.state = RunState::finished}), "");
    EXPECT_EQ(b.state().ct, 51);
    EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Timer1 on"), 0);
    EXPECT_EQ(std::count_if(b.log.begin(), b.log.end(),
                  [](const std::string& call) { return call.starts_with("ShowTrialNumber"); }),
        0);
}

TEST_F(RunControlTest, InitializeWhileATrialCompletesDropsItAndClearsEverything)
{
    b.window.mode = Mode::Linear;
    b.control.StartRun();
    for (int trial = 1; trial <= 3; ++trial) {
        trialTick(b);
        completeTrial(b, walkOfTrial(trial));
    }
    trialTick(b);
    // Trial 4 is stopped 12 staggers in and never recorded.
    staggers(b, 12);
    b.control.StopRun();

    b.control.InitializeRun();

    EXPECT_EQ(flags({.state = RunState::idle}), "");
    EXPECT_EQ(b.window.mode, Mode::Linear);
    EXPECT_EQ(b.window.label72, "0");
    EXPECT_EQ(b.window.label74, "");
    for (int column = 1; column <= kTrialsPerRun; ++column)
        EXPECT_TRUE(columnEmpty(column)) << "column " << column;
    EXPECT_EQ(counterSum(), 0.0f);
    EXPECT_EQ(b.state().caunt, 0);
    // 3 matches the records of trials 1 to 3. Dropping trial 4 adds no StopStaggerTimer call.
    EXPECT_EQ(b.window.stopStaggerTimerCalls, 3);
}

TEST_F(RunControlTest, GraphButtonOpensTheChartOfTheSelectedModeOnly)
{
    b.control.StartRun();
    b.control.StopRun();
    // The first chart is taken in Planar mode; the run is then initialized and restarted in
    // Linear.
    b.control.OpenGraph();
    b.Activate();
    b.control.InitializeRun();
    b.window.mode = Mode::Linear;
    b.control.StartRun();
    b.control.StopRun();
    b.control.OpenGraph();

    EXPECT_EQ(b.window.graphWindows, (std::vector<Mode>{Mode::Planar, Mode::Linear}));
    // Opening a chart still leaves Command5 usable.
    EXPECT_TRUE(b.window.usable(Control::Command5)) << "only the return to the main window takes it";
}

TEST_F(RunControlTest, ClosingAGraphWindowWhenStoppedTakesTheGraphButtonUntilTheNextStop)
{
    b.control.StartRun();
    trialTick(b);
    completeTrial(b, walkOfTrial(1));
    b.control.StopRun();
    b.control.OpenGraph();
    // Coming back from a chart opened in the stopped state takes the graph button. The next stop
    // gives it back.
    b.Activate();
    EXPECT_EQ(flags({.state = RunState::stopped, .graphTakenByActivation = true}), "");
    b.control.StartRun();
    b.control.StopRun();
    EXPECT_EQ(flags({.state = RunState::stopped}), "");
}

TEST_F(RunControlTest, ClosingAGraphWindowWhenFinishedTakesTheGraphButtonUntilTheNextTick)
{
    b.control.StartRun();
    for (int trial = 1; trial <= kTrialsPerRun; ++trial) {
        trialTick(b);
        completeTrial(b, walkOfTrial(trial));
    }
    trialTick(b);
    b.control.OpenGraph();
    // When the run is finished, the next Timer2 tick gives the graph button back.
    b.Activate();
    EXPECT_EQ(flags({.state = RunState::finished, .graphTakenByActivation = true}), "");
    trialTick(b);
    EXPECT_EQ(flags({.state = RunState::finished}), "");
}

// Coming back to the main window during a trial lets the trial go on to its record, so its column
// is filled and the average divides by trials that were all recorded.
TEST_F(RunControlTest, ActivationDuringATrialLetsTheTrialFinish)
{
    b.control.StartRun();
    trialTick(b);
    staggers(b, 10);

    b.ClearLog();
    b.control.WindowActivated();
    // While a trial is under way, activation touches only these two buttons and leaves Timer1
    // running.
    EXPECT_EQ(b.log, (Log{"Command2 no", "Command5 no"}));
    EXPECT_TRUE(b.window.on(TimerId::Timer1));

    completeTrial(b, std::string(30, '1'));
    EXPECT_TRUE(columnFilled(1));
    EXPECT_EQ(counterSum(), 1.0f);
    trialTick(b);
    completeTrial(b, walkOfTrial(2));
    EXPECT_TRUE(columnFilled(2));
    EXPECT_EQ(b.state().ct, 2);
    EXPECT_EQ(counterSum(), 2.0f);
}

TEST_F(RunControlTest, ActivationAfterTheStopLetsTheCompletingTrialBeRecorded)
{
    b.control.StartRun();
    trialTick(b);
    staggers(b, 5);
    b.control.StopRun();
    // The activation comes after the stop but while the trial is still under way, and the trial is
    // recorded anyway.
    b.Activate();
    EXPECT_EQ(flags({.state = RunState::stopped, .trialUnderWay = true, .graphTakenByActivation = true}), "");
    completeTrial(b, walkOfTrial(1));
    EXPECT_TRUE(columnFilled(1));
}

// With the help window left open from idle, coming back to the main window during a run leaves the
// stop button usable, so the pupil can stop the run (and then leave).
TEST_F(RunControlTest, ActivationDuringARunKeepsTheStopButton)
{
    b.control.StartRun();
    // Activations in the starting state, during a trial and between trials must all leave the
    // flags of that state.
    b.Activate(); // starting
    EXPECT_EQ(flags({.state = RunState::starting}), "");
    trialTick(b);
    staggers(b, 3);
    b.Activate(); // running, trial under way
    EXPECT_EQ(flags({.state = RunState::running, .trialUnderWay = true}), "");
    completeTrial(b, walkOfTrial(1));
    b.Activate(); // running, between trials
    EXPECT_EQ(flags({.state = RunState::running}), "");

    b.control.StopRun();
    EXPECT_EQ(flags({.state = RunState::stopped}), "");
    // Command3 must stay usable after the stop, whatever activations came before it.
    EXPECT_TRUE(b.window.usable(Control::Command3));
}

TEST_F(RunControlTest, ActivationOutsideARunStillTakesTheStopButtonAndTimer1)
{
    b.control.StartRun();
    b.control.StopRun();
    b.ClearLog();
    b.control.WindowActivated();
    // Outside a run the activation also turns Timer1 off and takes Command7.
    EXPECT_EQ(b.log, (Log{"Timer1 off", "Command2 no", "Command5 no", "Command7 no"}));
}

// When Timer1 ticks come so late that a trial has not ended by the next Timer2 tick, that tick
// restarts the walk under the next number; the walk cut short is never recorded.
TEST_F(RunControlTest, LateStaggerTicksRestartTheWalkUnderTheNextNumber)
{
    b.control.StartRun();
    trialTick(b);
    // 20 staggers leave the trial short of its record when the next Timer2 tick comes.
    staggers(b, 20);
    trialTick(b);
    EXPECT_EQ(b.state().ct, 2);
    EXPECT_EQ(b.state().caunt, 0);
    EXPECT_EQ(b.state().x, 15);
    EXPECT_TRUE(b.window.on(TimerId::Timer1));
    completeTrial(b, walkOfTrial(2));
    // Column 1 stays blank and only trial 2 is counted, so the walk that was cut short left no
    // trace.
    EXPECT_FALSE(columnFilled(1));
    EXPECT_TRUE(columnFilled(2));
    EXPECT_EQ(counterSum(), 1.0f);
}

// The hidden buttons Command1 and Command2 show nothing, so the state checks above leave them
// out; each operation still leaves their flags as it should. What shows is checked above, and the
// order of the calls within one operation shows nowhere.
struct HiddenCase {
    const char* name;
    // Runs on the freshly started Bench before the log is cleared, so its own calls are never
    // checked.
    std::function<void(Bench&)> setUp;
    std::function<void(RunControl&)> operation;
    const char* command1; // the flag the operation leaves: "yes", "no", or "" when it does not touch it
    const char* command2;
};

// gtest uses this overload to print a case, and through PrintToStringParamName to name it.
void PrintTo(const HiddenCase& row, std::ostream* os)
{
    *os << row.name;
}

// The last setting of a control's flag in the log, or "".
std::string lastSetting(const Log& log, const std::string& control)
{
    for (auto call = log.rbegin(); call != log.rend(); ++call) {
        // Matching the name plus a space keeps a setting of another control such as "Command10
        // yes" from counting for "Command1". The part after the space is returned, for example
        // "no".
        if (call->starts_with(control + " "))
            return call->substr(control.size() + 1);
    }
    return "";
}

class HiddenButtonsTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenButtonsTest, EachOperationLeavesTheirFlags)
{
    const HiddenCase& c = GetParam();
    // Each case gets its own Bench and start-up, so the cases do not share state.
    Bench b;
    b.StartUp();
    c.setUp(b);
    // Cleared after setUp so lastSetting sees only what the operation itself logged.
    b.ClearLog();
    c.operation(b.control);
    EXPECT_EQ(lastSetting(b.log, "Command1"), c.command1);
    EXPECT_EQ(lastSetting(b.log, "Command2"), c.command2);
}

INSTANTIATE_TEST_SUITE_P(Operations, HiddenButtonsTest,
    ::testing::Values(
        HiddenCase{"StartRun", [](Bench&) {}, [](RunControl& c) { c.StartRun(); }, "no", "no"},
        HiddenCase{"TrialTickStartsATrial", [](Bench& b) { b.control.StartRun(); },
            [](RunControl& c) { c.TrialTick(); }, "yes", "no"},
        HiddenCase{"TrialTickFinishesTheRun",
            [](Bench& b) {
                b.control.StartRun();
                // With ct already at kTrialsPerRun, the tick finishes the run instead of starting
                // trial 1.
                b.engine.state().ct = kTrialsPerRun;
            },
            [](RunControl& c) { c.TrialTick(); }, "yes", "no"},
        HiddenCase{"StopRun", [](Bench& b) { b.control.StartRun(); }, [](RunControl& c) { c.StopRun(); }, "yes", ""},
        HiddenCase{"InitializeRun",
            [](Bench& b) {
                b.control.StartRun();
                b.control.StopRun();
            },
            [](RunControl& c) { c.InitializeRun(); }, "yes", "no"},
        HiddenCase{"OpenGraph",
            [](Bench& b) {
                b.control.StartRun();
                b.control.StopRun();
            },
            [](RunControl& c) { c.OpenGraph(); }, "no", "no"},
        HiddenCase{"WindowActivated", [](Bench&) {}, [](RunControl& c) { c.WindowActivated(); }, "", "no"}),
    testing::PrintToStringParamName());

} // namespace
} // namespace rw
