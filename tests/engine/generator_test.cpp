#include "engine/generator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace rw {

struct GeneratorTestAccess {
    static uint64_t state(const Generator& generator) { return generator.m_state; }
};

namespace {

TEST(Generator, DrawsAreWholeMultiplesOfTwoToTheMinus24BelowOne)
{
    Generator g(12345);
    double sum = 0.0;
    constexpr int kDraws = 200000;
    for (int k = 0; k < kDraws; ++k) {
        const float r = g.NextRandom();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        const float scaled = r * 0x1p24f;
        ASSERT_EQ(scaled, std::floor(scaled));
        sum += r;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

// The clock is read before every stagger and may well repeat a value: the seed is mixed into the
// state, not put in its place, so the same seed never makes the generator repeat itself.
TEST(Generator, SameSeedAgainAndAgainStillGivesEveryDirectionEvenly)
{
    Generator g(7);
    int directions[4] = {};
    constexpr int kStaggers = 40000;
    float previous = -1.0f;
    int repeats = 0;
    for (int k = 0; k < kStaggers; ++k) {
        g.Reseed(43200.0f);
        const float r = g.NextRandom();
        ++directions[static_cast<int>(4.0f * r)];
        repeats += r == previous ? 1 : 0;
        previous = r;
    }
    EXPECT_EQ(repeats, 0);
    for (const int count : directions)
        EXPECT_NEAR(count, kStaggers / 4, kStaggers / 40);
}

TEST(Generator, ReseedDependsOnBothTheStateAndTheSeed)
{
    Generator a(1), b(2), c(1);
    a.Reseed(100.5f);
    b.Reseed(100.5f);
    c.Reseed(100.5f);
    EXPECT_NE(GeneratorTestAccess::state(a), GeneratorTestAccess::state(b));
    EXPECT_EQ(GeneratorTestAccess::state(a), GeneratorTestAccess::state(c));

    // Clock readings 1 float step apart: about half of the 64 state bits must change.
    int flipped = 0;
    constexpr int kPairs = 1000;
    for (int k = 0; k < kPairs; ++k) {
        Generator x(static_cast<uint64_t>(k)), y(static_cast<uint64_t>(k));
        const float seed = 30000.0f + 0.1f * static_cast<float>(k);
        x.Reseed(seed);
        y.Reseed(std::nextafter(seed, 1e9f));
        flipped += std::popcount(GeneratorTestAccess::state(x) ^ GeneratorTestAccess::state(y));
    }
    EXPECT_NEAR(static_cast<double>(flipped) / kPairs, 32.0, 1.0);
}

TEST(Generator, ZeroStateAndZeroSeedDoNotStick)
{
    Generator g(0);
    g.Reseed(0.0f);
    const float first = g.NextRandom();
    g.Reseed(0.0f);
    EXPECT_NE(g.NextRandom(), first);
}

// The published first outputs of SplitMix64 started from state 0 (Vigna's splitmix64.c): the
// finalizer's shifts and multipliers are those of Stafford's Mix13.
TEST(Generator, SplitMixGivesTheReferenceSequence)
{
    EXPECT_EQ(Generator::SplitMix(0), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(Generator::SplitMix(Generator::kGoldenGamma), 0x6E789E6AA1B965F4u);
    // A generator's draw is the top 24 bits of the same output.
    Generator g(0);
    EXPECT_EQ(g.NextRandom(), static_cast<float>(0xE220A8397B1DCDAFu >> 40) * 0x1p-24f);
}

TEST(EntropySeed, DiffersFromCallToCall)
{
    EXPECT_NE(EntropySeed(), EntropySeed());
}

TEST(ClockRandomSource, TwoSourcesDrawDifferentSequences)
{
    ClockRandomSource a, b;
    int same = 0;
    for (int k = 0; k < 8; ++k)
        same += a.NextRandom() == b.NextRandom() ? 1 : 0;
    EXPECT_LT(same, 8);
}

class LocalClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            m_saved = tz;
        m_hadTz = std::getenv("TZ") != nullptr;
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Seconds since midnight in a zone east of UTC by `offset`, from the C clock, for comparison.
    static double expectedSinceMidnight(long offset)
    {
        const long now = static_cast<long>(std::time(nullptr)) + offset;
        return static_cast<double>(((now % 86400) + 86400) % 86400);
    }

    static double circularDistance(double a, double b)
    {
        const double d = std::fabs(a - b);
        return std::fmin(d, 86400.0 - d);
    }

private:
    std::string m_saved;
    bool m_hadTz = false;
};

TEST_F(LocalClockTest, ReadsTheLocalTimeOfDayInSeconds)
{
    for (const auto& [zone, offset] : {std::pair{"UTC0", 0L}, std::pair{"JST-9", 9L * 3600}, std::pair{"EST5", -5L * 3600}}) {
        setenv("TZ", zone, 1);
        tzset();
        const float t = ReadLocalClock();
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 86400.0f);
        EXPECT_LT(circularDistance(t, expectedSinceMidnight(offset)), 2.0) << zone;
    }
}

} // namespace
} // namespace rw
