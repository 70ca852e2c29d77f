// The program's generator as the engine uses it: reseeded from the time of day before every
// stagger, then one draw picks the direction.

#include "engine/generator.h"
#include "stats/walkstats.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace rw {
namespace {

struct ClockCase {
    std::string name;
    double start; // seconds since midnight
    double step;  // seconds between two staggers
};

void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReseededDirections : public testing::TestWithParam<ClockCase> {};

// The direction of one stagger: a = floor(4 r) + 1.
int Direction(float r)
{
    return static_cast<int>(4.0f * r) + 1;
}

TEST_P(ReseededDirections, AreUniformAndIndependentOfTheOneBefore)
{
    const ClockCase& c = GetParam();
    Generator generator(0x243F6A8885A308D3u);
    constexpr int kDraws = 400'000;
    std::array<int64_t, 4> single{};
    std::array<int64_t, 16> pairs{};
    int previous = 0;
    for (int k = 0; k < kDraws; ++k) {
        const double clock = std::fmod(c.start + k * c.step, 86400.0);
        generator.Reseed(static_cast<float>(clock));
        const int a = Direction(generator.NextRandom());
        ASSERT_TRUE(a >= 1 && a <= 4);
        ++single[static_cast<size_t>(a - 1)];
        if (previous != 0)
            ++pairs[static_cast<size_t>((previous - 1) * 4 + (a - 1))];
        previous = a;
    }

    // Fixed seed and clock, so the outcome is fixed too: a fault shows as a tiny p-value, while
    // a sound generator stays far from the 1e-4 limit.
    const std::array<double, 4> quarter{0.25, 0.25, 0.25, 0.25};
    std::array<double, 16> sixteenth{};
    sixteenth.fill(1.0 / 16);
    const stats::ChiSquare one = stats::PearsonChiSquare(single, quarter);
    const stats::ChiSquare two = stats::PearsonChiSquare(pairs, sixteenth);
    EXPECT_EQ(one.degreesOfFreedom, 3);
    EXPECT_GT(one.pValue, 1e-4) << "chi-square " << one.statistic << " of " << single[0] << ", " << single[1]
                                << ", " << single[2] << ", " << single[3];
    EXPECT_EQ(two.degreesOfFreedom, 15);
    EXPECT_GT(two.pValue, 1e-4) << "chi-square " << two.statistic << " of consecutive pairs";
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ReseededDirections,
    testing::Values(
        // The timer's pace: a reading 100 ms later before every stagger.
        ClockCase{"Advancing100msFromNineOClock", 9 * 3600.0, 0.1},
        // Late in the day a float holds the time only to 1/128 s.
        ClockCase{"Advancing100msAcrossMidnight", 86400.0 - 20'000.0, 0.1},
        // A coarse clock that reads the same value for every stagger: the draws must still differ.
        ClockCase{"FrozenClock", 12 * 3600.0, 0.0}),
    [](const testing::TestParamInfo<ClockCase>& row) { return row.param.name; });

} // namespace
} // namespace rw
