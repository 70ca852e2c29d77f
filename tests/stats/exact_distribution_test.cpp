#include "stats/walkstats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

namespace rw::stats {
namespace {

// --- The move rule the exact distribution steps with -----------------------------------------

struct StaggerCase {
    std::string name;
    Mode mode;
    int a;
    GridPoint from;
    GridPoint to;
};

void PrintTo(const StaggerCase& c, std::ostream* os)
{
    *os << c.name;
}

class StaggerRule : public testing::TestWithParam<StaggerCase> {};

TEST_P(StaggerRule, MovesOnlyWhereTheGuardAllows)
{
    const StaggerCase& c = GetParam();
    EXPECT_EQ(Stagger(c.mode, c.a, c.from), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, StaggerRule,
    testing::Values(StaggerCase{"PlanarRight", Mode::Planar, 1, {15, 15}, {16, 15}},
                    StaggerCase{"PlanarUpIsSmallerY", Mode::Planar, 2, {15, 15}, {15, 14}},
                    StaggerCase{"PlanarLeft", Mode::Planar, 3, {15, 15}, {14, 15}},
                    StaggerCase{"PlanarDown", Mode::Planar, 4, {15, 15}, {15, 16}},
                    StaggerCase{"PlanarRightBlockedAt30", Mode::Planar, 1, {30, 7}, {30, 7}},
                    StaggerCase{"PlanarUpBlockedAt1", Mode::Planar, 2, {7, 1}, {7, 1}},
                    StaggerCase{"PlanarLeftBlockedAt1", Mode::Planar, 3, {1, 7}, {1, 7}},
                    StaggerCase{"PlanarDownBlockedAt30", Mode::Planar, 4, {7, 30}, {7, 30}},
                    StaggerCase{"LinearTwoMovesRight", Mode::Linear, 2, {15, 15}, {16, 15}},
                    StaggerCase{"LinearFourMovesLeft", Mode::Linear, 4, {15, 15}, {14, 15}},
                    StaggerCase{"LinearRightBlockedAt30", Mode::Linear, 1, {30, 15}, {30, 15}},
                    StaggerCase{"LinearTwoPassesThe30", Mode::Linear, 2, {30, 15}, {31, 15}},
                    StaggerCase{"LinearLeftBlockedAt1", Mode::Linear, 3, {1, 15}, {1, 15}},
                    StaggerCase{"LinearFourPassesThe1", Mode::Linear, 4, {1, 15}, {0, 15}},
                    StaggerCase{"LinearThreeBlockedBelow1", Mode::Linear, 3, {-3, 15}, {-3, 15}}),
    [](const testing::TestParamInfo<StaggerCase>& row) { return row.param.name; });

// --- The distribution ------------------------------------------------------------------------

double Total(const FinalPositions& p)
{
    double sum = 0.0;
    for (int y = p.low(); y <= p.high(); ++y)
        for (int x = p.low(); x <= p.high(); ++x)
            sum += p.Probability(x, y);
    return sum;
}

struct ModeAndStaggers {
    Mode mode;
    int staggers;
};

void PrintTo(const ModeAndStaggers& c, std::ostream* os)
{
    *os << (c.mode == Mode::Planar ? "planar, " : "linear, ") << c.staggers << " staggers";
}

class DistributionMass : public testing::TestWithParam<ModeAndStaggers> {};

TEST_P(DistributionMass, SumsToOneAndStaysOnReachableSquares)
{
    const FinalPositions p(GetParam().mode, GetParam().staggers);
    EXPECT_NEAR(Total(p), 1.0, 1e-12);
    for (int y = p.low(); y <= p.high(); ++y) {
        for (int x = p.low(); x <= p.high(); ++x) {
            if (p.Probability(x, y) == 0.0)
                continue;
            if (GetParam().mode == Mode::Linear)
                EXPECT_EQ(y, kOrigin);
            else
                EXPECT_TRUE(x >= kGridLow && x <= kGridHigh && y >= kGridLow && y <= kGridHigh) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DistributionMass,
                         testing::Values(ModeAndStaggers{Mode::Planar, 0}, ModeAndStaggers{Mode::Planar, 2},
                                         ModeAndStaggers{Mode::Planar, 30}, ModeAndStaggers{Mode::Linear, 2},
                                         ModeAndStaggers{Mode::Linear, 30}),
                         [](const testing::TestParamInfo<ModeAndStaggers>& row) {
                             return std::string(row.param.mode == Mode::Planar ? "Planar" : "Linear") +
                                    std::to_string(row.param.staggers);
                         });

TEST(FinalPositions, TwoPlanarStaggersByHand)
{
    // 16 equally likely direction pairs: 4 lead back to the origin, 2 to each diagonal
    // neighbour, 1 two steps straight out.
    const FinalPositions p(Mode::Planar, 2);
    EXPECT_DOUBLE_EQ(p.Probability(15, 15), 4.0 / 16);
    for (const GridPoint q : {GridPoint{16, 16}, {14, 14}, {16, 14}, {14, 16}})
        EXPECT_DOUBLE_EQ(p.Probability(q), 2.0 / 16);
    for (const GridPoint q : {GridPoint{17, 15}, {13, 15}, {15, 17}, {15, 13}})
        EXPECT_DOUBLE_EQ(p.Probability(q), 1.0 / 16);
    EXPECT_EQ(p.Probability(16, 15), 0.0);
}

TEST(FinalPositions, TwoLinearStaggersByHand)
{
    // Each stagger is +1 (directions 1, 2) or -1 (3, 4), each with probability 1/2.
    const FinalPositions p(Mode::Linear, 2);
    EXPECT_DOUBLE_EQ(p.Probability(13, 15), 0.25);
    EXPECT_DOUBLE_EQ(p.Probability(15, 15), 0.5);
    EXPECT_DOUBLE_EQ(p.Probability(17, 15), 0.25);
}

TEST(FinalPositions, WallsHoldTheWalkerBack)
{
    // 16 staggers reach x = 30 only as 16 times direction 1, the last one blocked by the wall;
    // without the guard the walker would stand at 31 and never at 30 (wrong parity).
    EXPECT_DOUBLE_EQ(FinalPositions(Mode::Planar, 16).Probability(30, 15), std::pow(0.25, 16));
    // Linear: 15 steps right by directions 1 or 2 (2^15 ways), then a 1 blocked at 30.
    EXPECT_DOUBLE_EQ(FinalPositions(Mode::Linear, 16).Probability(30, 15), std::pow(2.0, -17));
    // Linear: 2 and 4 are unguarded, so 30 staggers can end at shown +30 and -30.
    const FinalPositions linear(Mode::Linear, 30);
    EXPECT_GT(linear.Probability(45, 15), 0.0);
    EXPECT_GT(linear.Probability(-15, 15), 0.0);
}

TEST(FinalPositions, FarCornerNeedsEveryStaggerRightOrDown)
{
    // Shown (+15, +15) takes 15 effective staggers right and 15 down and wastes none:
    // C(30, 15) orders out of 4^30.
    const FinalPositions p(Mode::Planar, 30);
    EXPECT_NEAR(p.Probability(30, 30) / (155117520.0 / std::pow(4.0, 30)), 1.0, 1e-12);
}

TEST(FinalPositions, PlanarIsSymmetricUnderSwappingXAndY)
{
    // The guards of x and y mirror each other: right/down stop at 30, left/up at 1.
    const FinalPositions p(Mode::Planar, 30);
    for (int y = kGridLow; y <= kGridHigh; ++y)
        for (int x = kGridLow; x <= kGridHigh; ++x)
            EXPECT_NEAR(p.Probability(x, y), p.Probability(y, x), 1e-15) << x << "," << y;
}

TEST(FinalPositions, MirrorSymmetricWhileNoWallIsInReach)
{
    // 13 staggers cannot reach x = 1 (14 away) or 30 (15 away), so left and right, up and down
    // are exact mirror images. At 30 staggers they are not: the shown range is -14 to +15.
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const FinalPositions p(mode, 13);
        for (int dy = -13; dy <= 13; ++dy) {
            for (int dx = -13; dx <= 13; ++dx) {
                EXPECT_DOUBLE_EQ(p.Probability(15 + dx, 15 + dy), p.Probability(15 - dx, 15 + dy));
                EXPECT_DOUBLE_EQ(p.Probability(15 + dx, 15 + dy), p.Probability(15 + dx, 15 - dy));
            }
        }
    }
    const FinalPositions far(Mode::Planar, 30);
    EXPECT_NE(far.Probability(30, 15), far.Probability(0, 15));
}

// --- Counters and their expectation ----------------------------------------------------------

struct SquareClass {
    int n;
    int j;
};

TEST(PlanarClassOfSquare, LargestJWithTwiceItsSquareAtMostN)
{
    // A distance of exactly k*sqrt(2) (n = 2k^2) opens class k; 450, shown (+15, +15), is counted nowhere.
    for (const SquareClass c : {SquareClass{0, 0}, {1, 0}, {2, 1}, {5, 1}, {7, 1}, {8, 2}, {17, 2}, {18, 3},
                                {72, 6}, {98, 7}, {392, 14}, {421, 14}, {449, 14}, {450, -1}})
        EXPECT_EQ(PlanarClassOfSquare(c.n), c.j) << "n = " << c.n;
}

TEST(CounterIndex, LinearCountsTheGridXInsideZeroToThirty)
{
    EXPECT_EQ(CounterIndex(Mode::Linear, {0, 15}), 0);
    EXPECT_EQ(CounterIndex(Mode::Linear, {15, 15}), 15);
    EXPECT_EQ(CounterIndex(Mode::Linear, {30, 15}), 30);
    EXPECT_EQ(CounterIndex(Mode::Linear, {-1, 15}), -1);
    EXPECT_EQ(CounterIndex(Mode::Linear, {31, 15}), -1);
    EXPECT_EQ(CounterIndex(Mode::Planar, {1, 1}), 14);  // shown (-14, -14), n = 392
    EXPECT_EQ(CounterIndex(Mode::Planar, {30, 30}), -1); // shown (+15, +15), n = 450
}

TEST(Expect, PlanarProbabilitiesAddUpAndOnlyTheFarCornerIsUncounted)
{
    const FinalPositions p(Mode::Planar);
    const Expectation e = Expect(p);
    EXPECT_NEAR(std::accumulate(e.counters.begin(), e.counters.end(), 0.0) + e.uncounted, 1.0, 1e-12);
    for (size_t k = 15; k < e.counters.size(); ++k)
        EXPECT_EQ(e.counters[k], 0.0) << "dosu(" << k << ")";
    EXPECT_DOUBLE_EQ(e.uncounted, p.Probability(30, 30));
    // Class 0 is the origin and its four neighbours.
    EXPECT_DOUBLE_EQ(e.counters[0], p.Probability(15, 15) + p.Probability(16, 15) + p.Probability(14, 15) +
                                        p.Probability(15, 16) + p.Probability(15, 14));
}

TEST(Expect, LinearCountersAreThePositionsZeroToThirty)
{
    const FinalPositions p(Mode::Linear);
    const Expectation e = Expect(p);
    double outside = 0.0;
    for (int x = p.low(); x <= p.high(); ++x) {
        if (x >= 0 && x <= 30)
            EXPECT_DOUBLE_EQ(e.counters[static_cast<size_t>(x)], p.Probability(x, 15));
        else
            outside += p.Probability(x, 15);
    }
    EXPECT_DOUBLE_EQ(e.uncounted, outside);
    EXPECT_GT(e.uncounted, 0.0);
    // 30 staggers: the final x has the parity of the origin unless a wall swallowed a stagger.
    EXPECT_GT(e.counters[15], e.counters[14]);
}

TEST(Expect, MeanDistanceOfTwoStaggers)
{
    // 1/4 at the origin, 1/2 at distance sqrt(2), 1/4 at distance 2.
    EXPECT_DOUBLE_EQ(Expect(FinalPositions(Mode::Planar, 2)).distance, 0.5 * std::sqrt(2.0) + 0.5);
    // 1/2 at distance 0, 1/2 at distance 2.
    EXPECT_DOUBLE_EQ(Expect(FinalPositions(Mode::Linear, 2)).distance, 1.0);
}

// --- Chi-square ------------------------------------------------------------------------------

struct TailCase {
    std::string name;
    double statistic;
    int df;
    double upperTail;
};

void PrintTo(const TailCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChiSquareTail : public testing::TestWithParam<TailCase> {};

TEST_P(ChiSquareTail, MatchesKnownValues)
{
    const TailCase& c = GetParam();
    EXPECT_NEAR(ChiSquareUpperTail(c.statistic, c.df), c.upperTail, 1e-9 + 1e-7 * c.upperTail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChiSquareTail,
    testing::Values(
        // Two degrees of freedom: the tail is exp(-x/2).
        TailCase{"TwoDfSmall", 0.5, 2, std::exp(-0.25)}, TailCase{"TwoDfLarge", 30.0, 2, std::exp(-15.0)},
        // Critical values from the printed tables.
        TailCase{"OneDfFivePercent", 3.841458820694124, 1, 0.05},
        TailCase{"TenDfFivePercent", 18.307038053275146, 10, 0.05},
        TailCase{"TenDfOnePercent", 23.209251158954356, 10, 0.01},
        TailCase{"ThirtyDfFivePercent", 43.77297182574219, 30, 0.05}, TailCase{"ZeroStatistic", 0.0, 5, 1.0}),
    [](const testing::TestParamInfo<TailCase>& row) { return row.param.name; });

TEST(PearsonChiSquare, PoolsSparseCellsIntoTheSmallestOther)
{
    // Expected 9.45, 9.45, 1.05, 1.05: the two sparse cells pool to 2.1, still below 5, and join
    // the first of the two cells of 9.45: (10 vs 9.45) and (11 vs 11.55), one degree of freedom.
    const std::vector<int64_t> observed{10, 10, 1, 0};
    const std::vector<double> p{0.45, 0.45, 0.05, 0.05};
    const ChiSquare c = PearsonChiSquare(observed, p);
    const double expected = (10 - 9.45) * (10 - 9.45) / 9.45 + (11 - 11.55) * (11 - 11.55) / 11.55;
    EXPECT_NEAR(c.statistic, expected, 1e-12);
    EXPECT_EQ(c.degreesOfFreedom, 1);
}

TEST(PearsonChiSquare, KeepsAPoolLargeEnoughOnItsOwn)
{
    // Expected 50, 30, 12, 4, 4: the last two pool to 8 and stay a cell of their own.
    const std::vector<int64_t> observed{45, 30, 12, 5, 8};
    const std::vector<double> p{0.5, 0.3, 0.12, 0.04, 0.04};
    const ChiSquare c = PearsonChiSquare(observed, p);
    EXPECT_NEAR(c.statistic, 25.0 / 50 + 25.0 / 8, 1e-12);
    EXPECT_EQ(c.degreesOfFreedom, 3);
}

TEST(PearsonChiSquare, ACountWhereNothingCanLandIsInfinitelyUnlikely)
{
    const std::vector<int64_t> observed{5, 5, 1};
    const std::vector<double> p{0.5, 0.5, 0.0};
    const ChiSquare c = PearsonChiSquare(observed, p);
    EXPECT_TRUE(std::isinf(c.statistic));
    EXPECT_EQ(c.pValue, 0.0);
}

} // namespace
} // namespace rw::stats
