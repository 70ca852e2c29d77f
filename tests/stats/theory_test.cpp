// The theory of any number of staggers against the plain stepping of FinalPositions, against the
// known values of the mean distance, and against the square-root law.

#include "stats/theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

namespace rw::stats {
namespace {

std::string NameOf(Mode mode, Field field)
{
    return std::string(mode == Mode::Planar ? "Planar" : "Linear") + (field == Field::Edged ? "Edged" : "Open");
}

struct Walk {
    Mode mode;
    Field field;
    int staggers;
};

void PrintTo(const Walk& w, std::ostream* os)
{
    *os << NameOf(w.mode, w.field) << w.staggers;
}

std::string RowName(const testing::TestParamInfo<Walk>& row)
{
    return NameOf(row.param.mode, row.param.field) + std::to_string(row.param.staggers);
}

double Sum(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

// --- Known values ----------------------------------------------------------------------------

struct KnownMean {
    Walk walk;
    double mean; // to four decimals
};

void PrintTo(const KnownMean& k, std::ostream* os)
{
    PrintTo(k.walk, os);
}

class KnownMeans : public testing::TestWithParam<KnownMean> {};

TEST_P(KnownMeans, MeanDistanceToFourDecimals)
{
    const KnownMean& k = GetParam();
    EXPECT_NEAR(TheoryOf(k.walk.mode, k.walk.field, k.walk.staggers).meanDistance, k.mean, 0.00005);
}

INSTANTIATE_TEST_SUITE_P(
    Theory, KnownMeans,
    testing::Values(KnownMean{{Mode::Planar, Field::Open, 10}, 2.8002}, KnownMean{{Mode::Planar, Field::Open, 100}, 8.8658},
                    KnownMean{{Mode::Linear, Field::Open, 10}, 2.4609}, KnownMean{{Mode::Linear, Field::Open, 100}, 7.9589},
                    KnownMean{{Mode::Planar, Field::Edged, 100}, 8.5456},
                    KnownMean{{Mode::Linear, Field::Edged, 100}, 7.0554},
                    // The main window's 30 staggers, as the simulator has always expected them.
                    KnownMean{{Mode::Planar, Field::Edged, 30}, 4.8571},
                    KnownMean{{Mode::Linear, Field::Edged, 30}, 4.3236}),
    [](const testing::TestParamInfo<KnownMean>& row) {
        return NameOf(row.param.walk.mode, row.param.walk.field) + std::to_string(row.param.walk.staggers);
    });

TEST(Theory, OpenLineMeanIsTheClosedForm)
{
    // E|x| after 2m staggers is 2m C(2m, m) / 4^m, and after 2m - 1 the same; C(2m, m) / 4^m is
    // the product of (2i - 1) / 2i for i = 1..m.
    MeanDistanceLaw law(Mode::Linear, Field::Open);
    const std::span<const double> means = law.UpTo(kMaxStaggers);
    double central = 1.0;
    for (int m = 1; 2 * m - 1 <= kMaxStaggers; ++m) {
        central *= (2.0 * m - 1) / (2.0 * m);
        const double closed = 2.0 * m * central;
        EXPECT_NEAR(means[static_cast<size_t>(2 * m - 1)], closed, 1e-12 * closed) << 2 * m - 1 << " staggers";
        if (2 * m <= kMaxStaggers) {
            EXPECT_NEAR(means[static_cast<size_t>(2 * m)], closed, 1e-12 * closed) << 2 * m << " staggers";
        }
    }
}

// --- The square-root law ---------------------------------------------------------------------

class OpenField : public testing::TestWithParam<Walk> {};

// Without edges every stagger moves one step in a direction of its own, so the squares of the
// steps add up: the mean square distance is the number of staggers, the root mean square its
// square root. The mean distance grows as the root too: times sqrt(pi) / 2 in the plane (the
// mean of a circular normal distribution), sqrt(2 / pi) on the line.
TEST_P(OpenField, MeanSquareDistanceIsTheNumberOfStaggers)
{
    const Walk& w = GetParam();
    const Theory t = TheoryOf(w.mode, Field::Open, w.staggers);
    EXPECT_NEAR(t.meanSquareDistance, w.staggers, 1e-12 * w.staggers);
    EXPECT_NEAR(t.RootMeanSquareDistance(), std::sqrt(w.staggers), 1e-12 * w.staggers);
    if (w.staggers >= 480) {
        const double ratio = w.mode == Mode::Planar ? std::sqrt(std::numbers::pi) / 2 : std::sqrt(2 / std::numbers::pi);
        EXPECT_NEAR(t.meanDistance / std::sqrt(w.staggers), ratio, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Theory, OpenField,
                         testing::Values(Walk{Mode::Planar, Field::Open, 1}, Walk{Mode::Planar, Field::Open, 2},
                                         Walk{Mode::Planar, Field::Open, 7}, Walk{Mode::Planar, Field::Open, 120},
                                         Walk{Mode::Planar, Field::Open, 480}, Walk{Mode::Planar, Field::Open, 1000},
                                         Walk{Mode::Linear, Field::Open, 1}, Walk{Mode::Linear, Field::Open, 7},
                                         Walk{Mode::Linear, Field::Open, 480}, Walk{Mode::Linear, Field::Open, 1000}),
                         RowName);

TEST(Theory, EdgesHoldTheMeanSquareBelowTheNumberOfStaggers)
{
    // Once a wall is in reach, some staggers are lost against it.
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        EXPECT_DOUBLE_EQ(TheoryOf(mode, Field::Edged, 13).meanSquareDistance, 13.0) << "no wall within 13";
        EXPECT_LT(TheoryOf(mode, Field::Edged, 30).meanSquareDistance, 30.0);
        EXPECT_LT(TheoryOf(mode, Field::Edged, 1000).meanSquareDistance, 200.0);
    }
}

// --- Against the plain stepping --------------------------------------------------------------

// What FinalPositions gives, summed square by square in its order (rows, then columns), as the
// exact distribution and the class pool always did.
Theory Stepped(Mode mode, Field field, int staggers)
{
    const FinalPositions p(mode, staggers, field);
    const Expectation e = Expect(p);
    Theory t;
    t.counters = e.counters;
    t.uncounted = e.uncounted;
    t.meanDistance = e.distance;
    if (mode == Mode::Linear) {
        t.lowestX = -staggers;
        t.finalX.assign(static_cast<size_t>(2 * staggers + 1), 0.0);
    }
    for (int y = p.low(); y <= p.high(); ++y) {
        for (int x = p.low(); x <= p.high(); ++x) {
            const double q = p.Probability(x, y);
            if (q == 0.0)
                continue;
            const double dx = x - kOrigin;
            const double dy = y - kOrigin;
            t.meanSquareDistance += q * (dx * dx + dy * dy);
            t.meanX += q * dx;
            if (mode == Mode::Planar) {
                const auto j = static_cast<size_t>(DistanceClassOfSquare((x - kOrigin) * (x - kOrigin) +
                                                                         (y - kOrigin) * (y - kOrigin)));
                if (t.distanceClasses.size() <= j)
                    t.distanceClasses.resize(j + 1);
                t.distanceClasses[j] += q;
            } else {
                t.finalX[static_cast<size_t>(x - p.low())] += q;
            }
        }
    }
    while (!t.finalX.empty() && t.finalX.front() == 0.0) {
        t.finalX.erase(t.finalX.begin());
        ++t.lowestX;
    }
    while (!t.finalX.empty() && t.finalX.back() == 0.0)
        t.finalX.pop_back();
    return t;
}

struct Staggers {
    Mode mode;
    int staggers;
};

void PrintTo(const Staggers& s, std::ostream* os)
{
    *os << (s.mode == Mode::Planar ? "planar, " : "linear, ") << s.staggers << " staggers";
}

class AgainstFinalPositions : public testing::TestWithParam<Staggers> {};

// With the edges the theory steps the same sums in the same order: equal bit for bit, so that
// the simulator's and the class pool's expected counts stay what they were.
TEST_P(AgainstFinalPositions, EdgedFieldIsTheSameBitForBit)
{
    const Staggers& w = GetParam();
    const Theory fast = TheoryOf(w.mode, Field::Edged, w.staggers);
    const Theory plain = Stepped(w.mode, Field::Edged, w.staggers);
    for (size_t k = 0; k < fast.counters.size(); ++k)
        EXPECT_EQ(fast.counters[k], plain.counters[k]) << "dosu(" << k << ")";
    EXPECT_EQ(fast.uncounted, plain.uncounted);
    EXPECT_EQ(fast.meanDistance, plain.meanDistance);
    EXPECT_EQ(fast.meanSquareDistance, plain.meanSquareDistance);
    EXPECT_EQ(fast.meanX, plain.meanX);
    EXPECT_EQ(fast.distanceClasses, plain.distanceClasses);
    EXPECT_EQ(fast.lowestX, plain.lowestX);
    EXPECT_EQ(fast.finalX, plain.finalX);
}

// Without edges the theory works from two binomial rows instead: the same up to rounding.
TEST_P(AgainstFinalPositions, OpenFieldIsTheSameUpToRounding)
{
    const Staggers& w = GetParam();
    const Theory fast = TheoryOf(w.mode, Field::Open, w.staggers);
    const Theory plain = Stepped(w.mode, Field::Open, w.staggers);
    for (size_t k = 0; k < fast.counters.size(); ++k)
        EXPECT_NEAR(fast.counters[k], plain.counters[k], 1e-15) << "dosu(" << k << ")";
    EXPECT_NEAR(fast.uncounted, plain.uncounted, 1e-15);
    EXPECT_NEAR(fast.meanDistance, plain.meanDistance, 1e-13);
    EXPECT_NEAR(fast.meanSquareDistance, plain.meanSquareDistance, 1e-12);
    EXPECT_NEAR(fast.meanX, plain.meanX, 1e-14);
    ASSERT_EQ(fast.distanceClasses.size(), plain.distanceClasses.size());
    for (size_t j = 0; j < fast.distanceClasses.size(); ++j)
        EXPECT_NEAR(fast.distanceClasses[j], plain.distanceClasses[j], 1e-15) << "class " << j;
    EXPECT_EQ(fast.lowestX, plain.lowestX);
    ASSERT_EQ(fast.finalX.size(), plain.finalX.size());
    for (size_t i = 0; i < fast.finalX.size(); ++i)
        EXPECT_NEAR(fast.finalX[i], plain.finalX[i], 1e-15) << "x = " << fast.lowestX + static_cast<int>(i);
}

// 13 staggers reach no wall, 16 reach x = 30 and y = 30, 30 is the main window's trial, and 45
// passes both walls of the planar field and the far corner.
INSTANTIATE_TEST_SUITE_P(Theory, AgainstFinalPositions,
                         testing::Values(Staggers{Mode::Planar, 0}, Staggers{Mode::Planar, 1},
                                         Staggers{Mode::Planar, 2}, Staggers{Mode::Planar, 13},
                                         Staggers{Mode::Planar, 16}, Staggers{Mode::Planar, 30},
                                         Staggers{Mode::Planar, 45}, Staggers{Mode::Linear, 0},
                                         Staggers{Mode::Linear, 1}, Staggers{Mode::Linear, 16},
                                         Staggers{Mode::Linear, 30}, Staggers{Mode::Linear, 45}),
                         [](const testing::TestParamInfo<Staggers>& row) {
                             return std::string(row.param.mode == Mode::Planar ? "Planar" : "Linear") +
                                    std::to_string(row.param.staggers);
                         });

TEST(Theory, AtThirtyStaggersWithEdgesItIsWhatExpectAlwaysGave)
{
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const Expectation old = Expect(FinalPositions(mode));
        const Expectation now = TheoryOf(mode, Field::Edged).expectation();
        EXPECT_EQ(now.counters, old.counters);
        EXPECT_EQ(now.uncounted, old.uncounted);
        EXPECT_EQ(now.distance, old.distance);
    }
}

class Distribution : public testing::TestWithParam<Walk> {};

TEST_P(Distribution, AddsUpToOneAndTheCountersAgreeWithIt)
{
    const Walk& w = GetParam();
    const Theory t = TheoryOf(w.mode, w.field, w.staggers);
    EXPECT_EQ(t.mode, w.mode);
    EXPECT_EQ(t.field, w.field);
    EXPECT_EQ(t.staggers, w.staggers);
    EXPECT_NEAR(std::accumulate(t.counters.begin(), t.counters.end(), t.uncounted), 1.0, 1e-12);
    if (w.mode == Mode::Planar) {
        EXPECT_TRUE(t.finalX.empty());
        EXPECT_NEAR(Sum(t.distanceClasses), 1.0, 1e-12);
        // The window's classes are the counters' first 15, without their upper end.
        for (size_t j = 0; j < 15 && j < t.distanceClasses.size(); ++j)
            EXPECT_EQ(t.distanceClasses[j], t.counters[j]) << "class " << j;
        EXPECT_GT(t.distanceClasses.back(), 0.0);
        // The farthest a walk of n staggers ends is n (straight along an axis); with the edges,
        // shown (+15, +15).
        const int farthest = w.field == Field::Open ? w.staggers * w.staggers : std::min(w.staggers * w.staggers, 450);
        EXPECT_LE(t.distanceClasses.size(), static_cast<size_t>(DistanceClassOfSquare(farthest)) + 1);
    } else {
        EXPECT_TRUE(t.distanceClasses.empty());
        EXPECT_NEAR(Sum(t.finalX), 1.0, 1e-12);
        EXPECT_GE(t.lowestX, -w.staggers);
        EXPECT_GT(t.finalX.front(), 0.0);
        EXPECT_GT(t.finalX.back(), 0.0);
        for (int x = -15; x <= 15; ++x) {
            const int i = x - t.lowestX;
            if (i >= 0 && i < static_cast<int>(t.finalX.size())) {
                EXPECT_EQ(t.finalX[static_cast<size_t>(i)], t.counters[static_cast<size_t>(x + kOrigin)]) << "x = " << x;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Theory, Distribution,
                         testing::Values(Walk{Mode::Planar, Field::Edged, 120}, Walk{Mode::Planar, Field::Edged, 1000},
                                         Walk{Mode::Planar, Field::Open, 120}, Walk{Mode::Planar, Field::Open, 1000},
                                         Walk{Mode::Linear, Field::Edged, 120}, Walk{Mode::Linear, Field::Edged, 1000},
                                         Walk{Mode::Linear, Field::Open, 120}, Walk{Mode::Linear, Field::Open, 1000}),
                         RowName);

// --- The law ---------------------------------------------------------------------------------

class Law : public testing::TestWithParam<Walk> {};

TEST_P(Law, IsTheMeanOfEveryNumberOfStaggersBitForBit)
{
    const Walk& w = GetParam();
    MeanDistanceLaw law(w.mode, w.field);
    EXPECT_EQ(law.UpTo(0).size(), 1u);
    EXPECT_EQ(law.UpTo(0)[0], 0.0);
    // Asked in pieces, as a pupil moves the number of staggers up and down.
    const std::vector<double> some(law.UpTo(31).begin(), law.UpTo(31).end());
    const std::span<const double> all = law.UpTo(w.staggers);
    ASSERT_EQ(all.size(), static_cast<size_t>(w.staggers) + 1);
    EXPECT_EQ(std::vector<double>(all.begin(), all.begin() + 32), some);
    EXPECT_EQ(law.UpTo(5).size(), 6u);
    for (const int n : {1, 2, 29, 30, 31, w.staggers / 2 + 1, w.staggers})
        EXPECT_EQ(all[static_cast<size_t>(n)], TheoryOf(w.mode, w.field, n).meanDistance) << n << " staggers";
    for (size_t n = 1; n < all.size(); ++n)
        EXPECT_GT(all[n], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Theory, Law,
                         testing::Values(Walk{Mode::Planar, Field::Edged, 1000}, Walk{Mode::Planar, Field::Open, 1000},
                                         Walk{Mode::Linear, Field::Edged, 1000}, Walk{Mode::Linear, Field::Open, 1000}),
                         RowName);

// --- Classes ---------------------------------------------------------------------------------

TEST(DistanceClassOfSquare, LargestJWithTwiceItsSquareAtMostN)
{
    struct Case {
        int64_t n;
        int j;
    };
    for (const Case c : {Case{0, 0}, {1, 0}, {2, 1}, {7, 1}, {8, 2}, {449, 14}, {450, 15}, {451, 15}, {511, 15},
                         {512, 16}, {1'000'000, 707}, {999'997, 707}, {999'698, 707}, {999'697, 706}})
        EXPECT_EQ(DistanceClassOfSquare(c.n), c.j) << "n = " << c.n;
    // Below 15 classes, the main window's counters.
    for (int n = 0; n < 450; ++n)
        EXPECT_EQ(DistanceClassOfSquare(n), PlanarClassOfSquare(n)) << "n = " << n;
}

} // namespace
} // namespace rw::stats
