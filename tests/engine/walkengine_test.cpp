/*
 * Calls WalkEngine directly on a Bench and checks its WalkState fields, the dosu counters, the
 * table cells and labels, and the ordered log of window calls. A trial goes PrepareTrial, then one
 * StaggerTick per stagger, each reseeding and drawing once, then one more StaggerTick that records
 * through RecordTrial without drawing. Parameter tables cover the quarter of a draw that picks the
 * direction, the edge guards in each mode, shown averages, and whole trials written as their 30
 * directions. LoadStartValues and ResetExperiment are checked for which fields they clear and
 * which they leave.
 */
#include "engine/walkengine.h"

#include "tests/engine/fakes/bench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace rw {
namespace {

using fakes::Bench;
using Log = std::vector<std::string>;

class WalkEngineTest : public ::testing::Test {
protected:
    // Fixture tests start from the start values. The parameterized tests build their own Bench and
    // call LoadStartValues themselves.
    void SetUp() override { b.engine.LoadStartValues(); }

    // Puts the walker at a shown position, as the end of a walk would, ready for a record in column ct.
    void placeWalker(int shownX, int shownY, int16_t ct)
    {
        // Shown positions are offsets from kOrigin, so shown (-3, 2) puts x and y at -3 + kOrigin
        // and 2 + kOrigin.
        b.engine.state().x = static_cast<int16_t>(shownX + kOrigin);
        b.engine.state().y = static_cast<int16_t>(shownY + kOrigin);
        b.engine.state().ct = ct;
    }

    float counterSum() const
    {
        const auto dosu = b.engine.dosu();
        return std::accumulate(dosu.begin(), dosu.end(), 0.0f);
    }

    Bench b;
};

TEST_F(WalkEngineTest, StartValuesShowNothingAndLeaveTheRestAlone)
{
    WalkState& w = b.engine.state();
    w.x = 3;
    w.y = 27;
    w.a = 4;
    w.caunt = 12;
    w.ct = 9;
    w.s = 41.5f;
    w.kyori = 2.5f;
    // A record at the shown origin puts a 1 into a counter, so the later check that
    // LoadStartValues clears the counters means something.
    placeWalker(0, 0, 1);
    b.engine.RecordTrial();
    ASSERT_EQ(counterSum(), 1.0f);
    // Set again after the record so that any change made by LoadStartValues can be seen.
    w.x = 3;
    w.ct = 9;
    b.ClearLog();

    b.engine.LoadStartValues();

    EXPECT_EQ(w.x, 15);
    EXPECT_EQ(w.y, 15);
    EXPECT_EQ(w.ct, 0);
    EXPECT_EQ(w.s, 0.0f);
    EXPECT_EQ(counterSum(), 0.0f);
    EXPECT_EQ(w.caunt, 12);
    EXPECT_EQ(w.a, 4);
    // LoadStartValues resets x, y, ct, s and the counters without showing anything, and leaves
    // caunt and a alone.
    EXPECT_TRUE(b.log.empty());
}

TEST_F(WalkEngineTest, PrepareTrialPutsTheWalkerAtTheOriginAndShowsZeros)
{
    WalkState& w = b.engine.state();
    w.x = 4;
    w.y = 29;
    w.caunt = 17;
    w.a = 3;
    w.ct = 6;
    w.s = 12.0f;
    w.kyori = 3.0f;

    b.engine.PrepareTrial();

    // PrepareTrial resets only x, y and caunt. It shows those three values, with the walker moved
    // first.
    EXPECT_EQ(b.log, (Log{"MoveSprite 15 15", "ShowX 0", "ShowY 0", "ShowStaggerCount 0"}));
    EXPECT_EQ(w.x, 15);
    EXPECT_EQ(w.y, 15);
    EXPECT_EQ(w.caunt, 0);
    EXPECT_EQ(w.a, 3);
    EXPECT_EQ(w.ct, 6);
    EXPECT_EQ(w.s, 12.0f);
    EXPECT_EQ(w.kyori, 3.0f);
}

TEST_F(WalkEngineTest, EveryStaggerReseedsFromTheClockBeforeItDraws)
{
    b.engine.PrepareTrial();
    b.random.pushDirections("123");
    for (int k = 0; k < 3; ++k)
        b.engine.StaggerTick();

    // All three staggers make the same three calls in the same order. The next check ties each
    // reseed to the reading just taken.
    EXPECT_EQ(std::string(b.random.calls.begin(), b.random.calls.end()), "CSRCSRCSR");
    EXPECT_EQ(b.random.readings.size(), 3u);
    EXPECT_EQ(b.random.reseeds, b.random.readings);
}

TEST_F(WalkEngineTest, StaggerShowsTheWalkerThenTheCountFromOne)
{
    b.engine.PrepareTrial();
    // Direction 3 moves left to x 14. Direction 4 then moves y to 16, which is shown as +1.
    b.random.pushDirections("34");
    b.ClearLog();

    b.engine.StaggerTick();
    b.engine.StaggerTick();

    EXPECT_EQ(b.log, (Log{"MoveSprite 14 15", "ShowX -1", "ShowY 0", "ShowStaggerCount 1", //
                                 "SelectedMode", "MoveSprite 14 16", "ShowX -1", "ShowY 1", "ShowStaggerCount 2"}));
    EXPECT_EQ(b.state().caunt, 2);
    EXPECT_EQ(b.state().a, 4);
}

struct DirectionCase {
    const char* name;
    float r;
    int16_t a;
};

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

// a = floor(4r) + 1, with each quarter of [0, 1) closed below.
TEST_P(DirectionTest, QuarterOfTheDrawGivesTheDirection)
{
    Bench b;
    b.engine.LoadStartValues();
    b.engine.PrepareTrial();
    // A raw draw is queued rather than a direction, so the exact quarter boundaries can be tested.
    b.random.push(GetParam().r);
    b.engine.StaggerTick();
    EXPECT_EQ(b.state().a, GetParam().a);
}

INSTANTIATE_TEST_SUITE_P(Draws, DirectionTest,
    ::testing::Values(DirectionCase{"zero", 0.0f, 1}, DirectionCase{"justBelowQuarter", std::nextafter(0.25f, 0.0f), 1},
        DirectionCase{"quarter", 0.25f, 2}, DirectionCase{"justBelowHalf", std::nextafter(0.5f, 0.0f), 2},
        DirectionCase{"half", 0.5f, 3}, DirectionCase{"threeQuarters", 0.75f, 4},
        DirectionCase{"largestBelowOne", std::nextafter(1.0f, 0.0f), 4}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct GuardCase {
    const char* name;
    Mode mode;
    int16_t x, y;
    char direction;
    int16_t newX, newY;
    const char* shownX;
    int modeQueries; // the mode is asked only for directions 2 and 4, and only once their guard passed
};

class MoveRuleTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(MoveRuleTest, GuardDecidesAndTheStaggerCountsAnyway)
{
    const GuardCase& c = GetParam();
    Bench b;
    b.engine.LoadStartValues();
    b.window.mode = c.mode;
    b.engine.state().x = c.x;
    b.engine.state().y = c.y;
    // caunt starts at 7, so 8 is shown even when the guard blocks the move.
    b.engine.state().caunt = 7;
    b.random.pushDirections(std::string(1, c.direction));

    b.engine.StaggerTick();

    EXPECT_EQ(b.state().x, c.newX);
    EXPECT_EQ(b.state().y, c.newY);
    EXPECT_EQ(b.window.label2, c.shownX);
    EXPECT_EQ(b.window.label6, "8");
    EXPECT_EQ(b.state().caunt, 8);
    EXPECT_EQ(b.window.modeQueries, c.modeQueries);
}

// In planar mode the edges are x and y at 1 and 30. In linear mode directions 2 and 4 have no
// guard and go past them, even from far outside: shown -29 becomes -30.
INSTANTIATE_TEST_SUITE_P(Guards, MoveRuleTest,
    ::testing::Values( //
        GuardCase{"planarRight", Mode::Planar, 15, 15, '1', 16, 15, "1", 0},
        GuardCase{"planarUp", Mode::Planar, 15, 15, '2', 15, 14, "0", 1},
        GuardCase{"planarLeft", Mode::Planar, 15, 15, '3', 14, 15, "-1", 0},
        GuardCase{"planarDown", Mode::Planar, 15, 15, '4', 15, 16, "0", 1},
        GuardCase{"planarRightEdge", Mode::Planar, 30, 15, '1', 30, 15, "15", 0},
        GuardCase{"planarTopEdge", Mode::Planar, 15, 1, '2', 15, 1, "0", 0},
        GuardCase{"planarLeftEdge", Mode::Planar, 1, 15, '3', 1, 15, "-14", 0},
        GuardCase{"planarBottomEdge", Mode::Planar, 15, 30, '4', 15, 30, "0", 0},
        GuardCase{"linearTwoGoesRight", Mode::Linear, 15, 15, '2', 16, 15, "1", 1},
        GuardCase{"linearFourGoesLeft", Mode::Linear, 15, 15, '4', 14, 15, "-1", 1},
        GuardCase{"linearTwoPassesTheRightEdge", Mode::Linear, 30, 15, '2', 31, 15, "16", 1},
        GuardCase{"linearFourPassesTheLeftEdge", Mode::Linear, 1, 15, '4', 0, 15, "-15", 1},
        GuardCase{"linearOneStopsAtTheRightEdge", Mode::Linear, 30, 15, '1', 30, 15, "15", 0},
        GuardCase{"linearThreeStopsAtTheLeftEdge", Mode::Linear, 1, 15, '3', 1, 15, "-14", 0},
        GuardCase{"linearFarOutside", Mode::Linear, -14, 15, '4', -15, 15, "-30", 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WalkEngineTest, ThirtiethStaggerShowsThirtyAndTheNextTickRecordsWithoutDrawing)
{
    b.engine.state().ct = 1;
    b.engine.PrepareTrial();
    // caunt 29 makes the next tick the 30th stagger, which still moves and shows 30.
    b.engine.state().caunt = 29;
    b.random.pushDirections("1");

    b.engine.StaggerTick();
    EXPECT_EQ(b.window.label6, "30");
    EXPECT_EQ(b.window.stopStaggerTimerCalls, 0);

    b.ClearLog();
    // The 31st tick draws nothing, stops Timer1 before anything else and leaves x at 16.
    b.engine.StaggerTick();
    EXPECT_EQ(b.random.draws, 1);
    EXPECT_EQ(b.random.reseeds.size(), 1u);
    EXPECT_EQ(b.window.stopStaggerTimerCalls, 1);
    EXPECT_EQ(b.state().x, 16); // moves nothing
    EXPECT_EQ(b.state().caunt, 30);
    EXPECT_EQ(b.log.front(), "StopStaggerTimer");
}

TEST_F(WalkEngineTest, PrepareTrialDuringATrialRestartsTheWalkUnrecorded)
{
    b.engine.state().ct = 1;
    b.engine.PrepareTrial();
    b.random.pushDirections(std::string(12, '1'));
    for (int k = 0; k < 12; ++k)
        b.engine.StaggerTick();

    // A second PrepareTrial in the middle of a trial goes back to the origin and writes no column.
    b.engine.PrepareTrial();

    EXPECT_EQ(b.state().x, 15);
    EXPECT_EQ(b.state().caunt, 0);
    EXPECT_EQ(b.window.cell(TableRow::xz, 1), "");
    EXPECT_EQ(counterSum(), 0.0f);
}

TEST_F(WalkEngineTest, RecordWritesTheColumnThenTheAverageThenCounts)
{
    // Shown (-3, 2) gives n = 13 for column 3, with s holding 7 from earlier trials.
    placeWalker(-3, 2, 3);
    b.engine.state().s = 7.0f;
    b.ClearLog();

    b.engine.RecordTrial();

    // sqrt(13) = 3.6055...; (7 + 3.6055) / 3 = 3.535...
    EXPECT_EQ(b.log, (Log{"StopStaggerTimer", "Cell xz 3 -3", "Cell yz 3 2", "Cell kr 3 3.6",
                                 "ShowAverage 3.5", "SelectedMode"}));
    EXPECT_EQ(b.engine.dosu()[2], 1.0f); // 8 <= 13 < 18
    EXPECT_EQ(counterSum(), 1.0f);
    // The float is the double square root rounded once.
    EXPECT_EQ(b.state().kyori, static_cast<float>(std::sqrt(13.0)));
}

// The distance is added in double to the single-precision sum and only then rounded: after distances
// 1 and sqrt(53) the sum is 8.28011036f, where adding a distance first rounded to float gives 8.2801094f.
TEST_F(WalkEngineTest, SumIsFormedInDoubleAndStoredInSingle)
{
    // The two records add distances 1 and sqrt(7 * 7 + 2 * 2) = sqrt(53).
    placeWalker(1, 0, 1);
    b.engine.RecordTrial();
    placeWalker(7, 2, 2);
    b.engine.RecordTrial();
    EXPECT_EQ(b.state().s, 8.280110359191895f);
}

struct AverageCase {
    const char* name;
    Mode mode;
    std::vector<std::pair<int, int>> finals; // shown final positions of trials 1, 2, ...
    const char* average;
};

class AverageTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageTest, SumOverTrialNumber)
{
    Bench b;
    b.engine.LoadStartValues();
    b.window.mode = GetParam().mode;
    // Each final position is recorded as the next trial number, 1 upward, so the average divides
    // by the count of rows.
    int16_t ct = 0;
    for (const auto& [shownX, shownY] : GetParam().finals) {
        b.engine.state().x = static_cast<int16_t>(shownX + kOrigin);
        b.engine.state().y = static_cast<int16_t>(shownY + kOrigin);
        b.engine.state().ct = ++ct;
        b.engine.RecordTrial();
    }
    EXPECT_EQ(b.window.label74, GetParam().average);
}

// originFirst shows ".0" without a leading zero. farCornerStillAveraged adds sqrt(450) = 21.21 to
// the average although no counter takes it.
INSTANTIATE_TEST_SUITE_P(Averages, AverageTest,
    ::testing::Values(AverageCase{"originFirst", Mode::Planar, {{0, 0}}, ".0"},
        AverageCase{"twoAndZero", Mode::Planar, {{2, 0}, {0, 0}}, "1.0"},
        AverageCase{"root2First", Mode::Planar, {{1, 1}}, "1.4"},
        AverageCase{"farCornerStillAveraged", Mode::Planar, {{15, 15}}, "21.2"},
        // 47 / 20 = 2.35, held as 2.3499999f: shown rounded up like any halfway average.
        AverageCase{"halfwayRoundsUp", Mode::Linear,
            {{3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0},
                {3, 0}, {3, 0}, {1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {0, 0}},
            "2.4"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Planar classes: n = dx^2 + dy^2 lands in dosu(j) for the largest j with 2j^2 <= n, and n = 450 in
// none. The single-precision chain gives exactly this; a double comparison or floor(d / sqrt(2))
// puts n = 2k^2 one class low for several k. Checked at every shown final position -14..15.
TEST(PlanarClasses, EveryReachableFinalPositionFollowsTheWholeNumberRule)
{
    // Every shown final position a 30-stagger planar walk can reach lies in -14..15 on each axis.
    for (int dx = -14; dx <= 15; ++dx) {
        for (int dy = -14; dy <= 15; ++dy) {
            const int n = dx * dx + dy * dy;
            int expected = 0;
            // Finds the largest j with 2j^2 <= n by counting up. For n = 13, j = 2, since 8 <= 13
            // < 18.
            while (2 * (expected + 1) * (expected + 1) <= n)
                ++expected;
            // Only n = 450, at shown (15, 15), gives j = 15. That is past the last counter,
            // written here as -1.
            if (expected > 14)
                expected = -1;

            Bench b;
            b.engine.LoadStartValues();
            b.engine.state().x = static_cast<int16_t>(dx + kOrigin);
            b.engine.state().y = static_cast<int16_t>(dy + kOrigin);
            b.engine.state().ct = 1;
            b.engine.RecordTrial();

            const auto dosu = b.engine.dosu();
            for (int k = 0; k < kCounterCount; ++k) {
                ASSERT_EQ(dosu[static_cast<size_t>(k)], k == expected ? 1.0f : 0.0f)
                    << "shown (" << dx << ", " << dy << "), n = " << n << ", dosu(" << k << ")";
            }
            // PlanarClass on the double root must agree with the counter the record chose.
            ASSERT_EQ(PlanarClass(std::sqrt(static_cast<double>(n))), expected) << "n = " << n;
            ASSERT_EQ(b.state().kyori, static_cast<float>(std::sqrt(static_cast<double>(n))));
        }
    }
}

TEST(PlanarClasses, BoundaryDistancesOpenTheirClass)
{
    // n = 2k^2 for the k where a double comparison or floor(d / sqrt(2)) goes wrong.
    for (const int k : {3, 6, 7, 9, 11, 12, 13, 14})
        EXPECT_EQ(PlanarClass(k * std::sqrt(2.0)), k) << "k = " << k;
    // 15 times sqrt(2) is the far corner, which belongs to no class.
    EXPECT_EQ(PlanarClass(15 * std::sqrt(2.0)), -1);
}

TEST_F(WalkEngineTest, LinearModeCountsByFinalXAndKeepsKyori)
{
    b.window.mode = Mode::Linear;
    b.engine.state().kyori = 4.25f;
    // Each record is counted at index shown x + 15 only when that is within 0..30, so -16 and 16
    // count nowhere. All six are written to column 1, so its cell shows the last one, |-3| = 3.0.
    for (const int shownX : {-15, 15, -16, 16, 0, -3}) {
        placeWalker(shownX, 0, 1);
        b.engine.RecordTrial();
    }
    const auto dosu = b.engine.dosu();
    EXPECT_EQ(dosu[0], 1.0f);
    EXPECT_EQ(dosu[30], 1.0f);
    EXPECT_EQ(dosu[15], 1.0f);
    EXPECT_EQ(dosu[12], 1.0f);
    EXPECT_EQ(counterSum(), 4.0f);
    EXPECT_EQ(b.state().kyori, 4.25f);
    EXPECT_EQ(b.window.cell(TableRow::kr, 1), "3.0");
    EXPECT_EQ(b.window.cell(TableRow::yz, 1), "0");
}

// The charts hold the counters against what theory expects of this many trials, so a trial that
// no counter counts must count here all the same, and every clearing of the counters clears this.
TEST_F(WalkEngineTest, RecordedTrialsCountEveryRecordUntilTheCountersAreCleared)
{
    b.window.mode = Mode::Linear;
    // Of the shown x values 0, 16, -16 and 3, two fall outside the counters, yet all four are
    // counted as recorded trials.
    EXPECT_EQ(b.engine.RecordedTrials(), 0);
    int16_t ct = 0;
    for (const int shownX : {0, 16, -16, 3}) {
        placeWalker(shownX, 0, ++ct);
        b.engine.RecordTrial();
    }
    EXPECT_EQ(counterSum(), 2.0f);
    EXPECT_EQ(b.engine.RecordedTrials(), 4);

    b.engine.ResetExperiment();
    EXPECT_EQ(b.engine.RecordedTrials(), 0);

    placeWalker(1, 0, 1);
    b.engine.RecordTrial();
    ASSERT_EQ(b.engine.RecordedTrials(), 1);
    // LoadStartValues clears the recorded count as ResetExperiment does.
    b.engine.LoadStartValues();
    EXPECT_EQ(b.engine.RecordedTrials(), 0);
}

// A whole trial, written as its 30 directions, with the column and the counter it must produce.
struct WalkCase {
    const char* name;
    Mode mode;
    std::string directions;
    const char* xz;
    const char* yz;
    const char* kr;
    int counter; // -1: counted nowhere
};

std::string times(int n, const char* pattern)
{
    std::string s;
    for (int k = 0; k < n; ++k)
        s += pattern;
    return s;
}

class WalkFixtureTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkFixtureTest, TrialFillsItsColumnAndOneCounter)
{
    const WalkCase& c = GetParam();
    // 31 ticks are 30 draws and then the record, so the queue must be empty afterwards.
    ASSERT_EQ(c.directions.size(), 30u);
    Bench b;
    b.engine.LoadStartValues();
    b.window.mode = c.mode;
    b.engine.state().ct = 5;
    b.engine.PrepareTrial();
    b.random.pushDirections(c.directions);
    for (int tick = 0; tick < 31; ++tick) {
        b.engine.StaggerTick();
        if (c.mode == Mode::Linear) {
            // In linear mode label4 stays "0" on every one of the 31 ticks.
            ASSERT_EQ(b.window.label4, "0");
        }
    }

    EXPECT_EQ(b.random.remaining(), 0u);
    EXPECT_EQ(b.window.stopStaggerTimerCalls, 1);
    EXPECT_EQ(b.window.cell(TableRow::xz, 5), c.xz);
    EXPECT_EQ(b.window.cell(TableRow::yz, 5), c.yz);
    EXPECT_EQ(b.window.cell(TableRow::kr, 5), c.kr);
    const auto dosu = b.engine.dosu();
    for (int k = 0; k < kCounterCount; ++k)
        EXPECT_EQ(dosu[static_cast<size_t>(k)], k == c.counter ? 1.0f : 0.0f) << "dosu(" << k << ")";
}

// planarNearCorner gives n = 392 = 2 * 14^2 and so class 14. planarFifteenFourteen gives n = 421
// and stays in 14. linearMinusFive hits the left edge at shown -14 on its 15th step, climbs to -2
// and ends at -5, counter -5 + 15 = 10.
INSTANTIATE_TEST_SUITE_P(Walks, WalkFixtureTest,
    ::testing::Values( //
        WalkCase{"planarBackToOrigin", Mode::Planar, times(15, "13"), "0", "0", ".0", 0},
        WalkCase{"planarOneOne", Mode::Planar, "14" + times(14, "13"), "1", "1", "1.4", 1},
        WalkCase{"planarThreeThree", Mode::Planar, "141414" + times(12, "24"), "3", "3", "4.2", 3},
        WalkCase{"planarRightEdgeHolds", Mode::Planar, times(30, "1"), "15", "0", "15.0", 10},
        WalkCase{"planarNearCorner", Mode::Planar, times(15, "3") + times(15, "2"), "-14", "-14", "19.8", 14},
        WalkCase{"planarFarCornerCountedNowhere", Mode::Planar, times(15, "1") + times(15, "4"), "15", "15", "21.2", -1},
        WalkCase{"planarFifteenFourteen", Mode::Planar, times(16, "1") + times(14, "4"), "15", "14", "20.5", 14},
        WalkCase{"linearBackToOrigin", Mode::Linear, times(15, "13"), "0", "0", ".0", 15},
        WalkCase{"linearRightHeldByOne", Mode::Linear, times(30, "1"), "15", "0", "15.0", 30},
        WalkCase{"linearRightPastTheEdge", Mode::Linear, times(15, "1") + times(15, "2"), "30", "0", "30.0", -1},
        WalkCase{"linearPlusSixteen", Mode::Linear, times(15, "1") + "2" + times(14, "1"), "16", "0", "16.0", -1},
        WalkCase{"linearLeftEdgeAfterFours", Mode::Linear, times(15, "4") + times(15, "3"), "-15", "0", "15.0", 0},
        WalkCase{"linearMinusSixteen", Mode::Linear, times(16, "4") + times(14, "3"), "-16", "0", "16.0", -1},
        WalkCase{"linearMinusFive", Mode::Linear, times(15, "3") + times(12, "1") + times(3, "4"), "-5", "0", "5.0", 10}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WalkEngineTest, ResetClearsEverythingInItsOrder)
{
    // One record is made first so the reset has a column and a counter to clear.
    placeWalker(4, -2, 9);
    b.engine.RecordTrial();
    WalkState& w = b.engine.state();
    w.caunt = 30;
    w.a = 2;
    const float kyori = w.kyori;
    b.ClearLog();

    b.engine.ResetExperiment();

    // The walker and labels come first, with the average blanked. Then all 51 columns are blanked
    // in column order, three rows each.
    Log expected{"MoveSprite 15 15", "ShowX 0", "ShowY 0", "ShowStaggerCount 0", "ShowTrialNumber 0", "ShowAverage "};
    for (int column = 1; column <= 51; ++column)
        for (const char* row : {"xz", "yz", "kr"})
            expected.push_back(std::string("Cell ") + row + " " + std::to_string(column) + " ");
    EXPECT_EQ(b.log, expected);
    EXPECT_EQ(counterSum(), 0.0f);
    EXPECT_EQ(w.x, 15);
    EXPECT_EQ(w.y, 15);
    EXPECT_EQ(w.ct, 0);
    EXPECT_EQ(w.caunt, 0);
    EXPECT_EQ(w.s, 0.0f);
    // ResetExperiment leaves a and kyori as they were.
    EXPECT_EQ(w.a, 2);
    EXPECT_EQ(w.kyori, kyori);
}

} // namespace
} // namespace rw
