// Trials made at once: the engine's own staggers, for any number of them, with the field's edges or
// on an open field.

#include "engine/trials.h"

#include "stats/theory.h"
#include "stats/walkstats.h"
#include "tests/engine/fakes/bench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw {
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
    *os << NameOf(w.mode, w.field) << ", " << w.staggers << " staggers";
}

std::string RowName(const testing::TestParamInfo<Walk>& row)
{
    return NameOf(row.param.mode, row.param.field) + std::to_string(row.param.staggers);
}

class MainWindowTrials : public testing::TestWithParam<Mode> {};

// 30 staggers with the edges are the main window's trials: given the same draws, the engine's
// stagger ticks end every one of them where MakeTrials does.
TEST_P(MainWindowTrials, EndWhereTheEnginesStaggerTicksEndThem)
{
    const Mode mode = GetParam();
    // Enough trials that some in linear mode meet a wall, where the guards tell the rules apart.
    // In planar mode 30 staggers hardly ever reach one; ManyStaggers below walks into them.
    constexpr size_t kTrials = 2000;
    Generator generator(0x5DEECE66Du);
    Generator draws = generator;
    std::vector<WalkEnd> ends(kTrials);
    MakeTrials(mode, Field::Edged, kStaggersPerTrial, generator, ends);

    fakes::Bench b;
    b.window.log = nullptr;
    b.window.mode = mode;
    b.StartUp();
    int wallsMet = 0;
    for (size_t t = 0; t < kTrials; ++t) {
        for (int k = 0; k < kStaggersPerTrial; ++k)
            b.random.push(draws.NextRandom());
        b.engine.PrepareTrial();
        int moves = 0;
        for (int k = 0; k < kStaggersPerTrial; ++k) {
            const WalkState before = b.state();
            b.engine.StaggerTick();
            moves += before.x != b.state().x || before.y != b.state().y;
        }
        wallsMet += moves < kStaggersPerTrial;
        EXPECT_EQ(ends[t], (WalkEnd{b.state().x, b.state().y})) << "trial " << t;
    }
    // The generator moved on by the same draws.
    EXPECT_EQ(generator.NextRandom(), draws.NextRandom());
    if (mode == Mode::Linear) {
        EXPECT_GT(wallsMet, 0) << "no trial of this seed tells the guards apart";
    }
}

INSTANTIATE_TEST_SUITE_P(Trials, MainWindowTrials, testing::Values(Mode::Planar, Mode::Linear),
                         [](const testing::TestParamInfo<Mode>& row) {
                             return std::string(row.param == Mode::Planar ? "Planar" : "Linear");
                         });

class ManyStaggers : public testing::TestWithParam<Walk> {};

// The same draws stepped through the move rule of the exact theory (stats/), which shares no
// code with the engine's, edges or no edges.
TEST_P(ManyStaggers, EndWhereTheTheorysMoveRuleTakesTheSameDraws)
{
    const Walk& w = GetParam();
    Generator generator(2024);
    Generator draws = generator;
    std::vector<WalkEnd> ends(60);
    MakeTrials(w.mode, w.field, w.staggers, generator, ends);
    bool beyondTheEdges = false;
    for (size_t t = 0; t < ends.size(); ++t) {
        stats::GridPoint p;
        for (int k = 0; k < w.staggers; ++k)
            p = stats::Stagger(w.mode, static_cast<int>(4.0f * draws.NextRandom()) + 1, p, w.field);
        EXPECT_EQ(ends[t], (WalkEnd{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)})) << "trial " << t;
        beyondTheEdges = beyondTheEdges || p.x < kGridLow || p.x > kGridHigh || p.y < kGridLow || p.y > kGridHigh;
    }
    // Only linear mode's unguarded directions, and the open field, leave the field.
    if (w.staggers >= 400) {
        EXPECT_EQ(beyondTheEdges, w.mode == Mode::Linear || w.field == Field::Open);
    }
}

INSTANTIATE_TEST_SUITE_P(Trials, ManyStaggers,
                         testing::Values(Walk{Mode::Planar, Field::Edged, 400}, Walk{Mode::Planar, Field::Open, 400},
                                         Walk{Mode::Linear, Field::Edged, 400}, Walk{Mode::Linear, Field::Open, 400},
                                         Walk{Mode::Planar, Field::Open, 1}, Walk{Mode::Linear, Field::Edged, 0}),
                         RowName);

class TrialsAgainstTheory : public testing::TestWithParam<Walk> {};

// Many trials with a fixed seed against the exact distribution: of the class of the final distance
// in planar mode, of the final x in linear mode.
TEST_P(TrialsAgainstTheory, FitTheExactDistribution)
{
    const Walk& w = GetParam();
    const stats::Theory theory = stats::TheoryOf(w.mode, w.field, w.staggers);
    Generator generator(77);
    std::vector<WalkEnd> ends(20000);
    MakeTrials(w.mode, w.field, w.staggers, generator, ends);

    const std::vector<double>& probabilities = w.mode == Mode::Planar ? theory.distanceClasses : theory.finalX;
    std::vector<int64_t> observed(probabilities.size() + 1, 0); // the last: where theory puts nothing
    for (const WalkEnd& end : ends) {
        const int dx = end.x - kOrigin;
        const int dy = end.y - kOrigin;
        const int cell = w.mode == Mode::Planar ? stats::DistanceClassOfSquare(dx * dx + dy * dy) : dx - theory.lowestX;
        ++observed[cell >= 0 && cell < static_cast<int>(probabilities.size()) ? static_cast<size_t>(cell)
                                                                               : probabilities.size()];
    }
    std::vector<double> cells = probabilities;
    cells.push_back(0.0);
    const stats::ChiSquare test = stats::PearsonChiSquare(observed, cells);
    EXPECT_GT(test.pValue, 1e-3) << "chi-square " << test.statistic << ", " << test.degreesOfFreedom
                                 << " degrees of freedom";
    EXPECT_GT(test.degreesOfFreedom, 5);
}

INSTANTIATE_TEST_SUITE_P(Trials, TrialsAgainstTheory,
                         testing::Values(Walk{Mode::Planar, Field::Edged, 100}, Walk{Mode::Planar, Field::Open, 100},
                                         Walk{Mode::Linear, Field::Edged, 100}, Walk{Mode::Linear, Field::Open, 100},
                                         Walk{Mode::Planar, Field::Edged, 1000}, Walk{Mode::Linear, Field::Open, 1000}),
                         RowName);

} // namespace
} // namespace rw
