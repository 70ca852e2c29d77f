#include "engine/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rw {
namespace {

struct IntegerCase {
    const char* name;
    int value;
    const char* text;
};

class IntegerTextTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextTest, PlainDecimalWithMinusAndNoBlank)
{
    EXPECT_EQ(IntegerText(GetParam().value).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegerTextTest,
    ::testing::Values(IntegerCase{"zero", 0, "0"}, IntegerCase{"seven", 7, "7"},
        IntegerCase{"lowestPlanarX", -14, "-14"}, IntegerCase{"linearLeftEnd", -30, "-30"},
        IntegerCase{"trialCount", 51, "51"}, IntegerCase{"threeDigits", 900, "900"},
        IntegerCase{"minusOne", -1, "-1"}, IntegerCase{"intMax", 2147483647, "2147483647"},
        IntegerCase{"intMin", -2147483647 - 1, "-2147483648"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SmallIntegerText, SameTextsAsIntegerTextAcrossItsRange)
{
    for (int value = -99; value <= 99; ++value)
        EXPECT_EQ(SmallIntegerText(value), IntegerText(value).view()) << value;
    EXPECT_EQ(SmallIntegerText(-30), "-30");
    EXPECT_EQ(SmallIntegerText(51), "51");
}

struct DecimalCase {
    const char* name;
    double value;
    const char* text;
};

class OneDecimalTextTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(OneDecimalTextTest, NearestTenthWithoutLeadingZero)
{
    EXPECT_EQ(OneDecimalText(GetParam().value).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, OneDecimalTextTest,
    ::testing::Values(DecimalCase{"zero", 0.0, ".0"}, DecimalCase{"half", 0.5, ".5"},
        DecimalCase{"roundsUpToOne", 0.96, "1.0"}, DecimalCase{"one", 1.0, "1.0"},
        DecimalCase{"root2", std::sqrt(2.0), "1.4"}, DecimalCase{"root5", std::sqrt(5.0), "2.2"},
        DecimalCase{"ten", 10.0, "10.0"}, DecimalCase{"fifteenRoot2", 15.0 * std::sqrt(2.0), "21.2"},
        DecimalCase{"thirty", 30.0, "30.0"}, DecimalCase{"justBelowAHalfTenth", 0.049, ".0"},
        DecimalCase{"roundsUpToTen", 9.96, "10.0"}, DecimalCase{"hundreds", 123.44, "123.4"},
        DecimalCase{"largest", 999.94, "999.9"}, DecimalCase{"roundsUpToAThousand", 999.96, "1000.0"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Averages exactly halfway between two tenths round up, as a pupil rounds by hand, also when
// single precision holds the quotient a hair below the halfway point (47 / 20 = 2.3499999f).
struct AverageCase {
    const char* name;
    float sum;
    float count;
    const char* text;
};

class HalfwayAverageTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(HalfwayAverageTest, RoundsUp)
{
    const float average = GetParam().sum / GetParam().count;
    EXPECT_EQ(OneDecimalText(average).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Averages, HalfwayAverageTest,
    ::testing::Values(AverageCase{"exactInFloat_9over4", 9.0f, 4.0f, "2.3"},
        AverageCase{"belowInFloat_47over20", 47.0f, 20.0f, "2.4"},
        AverageCase{"aboveInFloat_43over20", 43.0f, 20.0f, "2.2"},
        AverageCase{"belowInFloat_7over20", 7.0f, 20.0f, ".4"},
        AverageCase{"large_1207over40", 1207.0f, 40.0f, "30.2"},
        AverageCase{"notHalfway_1over3", 1.0f, 3.0f, ".3"},
        AverageCase{"notHalfway_113over51", 113.0f, 51.0f, "2.2"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(OneDecimalText, NearHalfwayOnlyWithinSinglePrecisionCountsAsHalfway)
{
    EXPECT_EQ(OneDecimalText(2.25).view(), "2.3");
    EXPECT_EQ(OneDecimalText(1.15f).view(), "1.2"); // 1.1499999762f
    // Far more than a float step away is not halfway.
    EXPECT_EQ(OneDecimalText(2.2499).view(), "2.2");
    EXPECT_EQ(OneDecimalText(2.3499).view(), "2.3");
}

// Every distance a table cell can show is sqrt(n) for a whole n from 0 to 900. Its text must be the
// nearest tenth q, found here in whole numbers: (2q - 1)^2 <= 400n < (2q + 1)^2.
TEST(OneDecimalText, EveryTableDistanceShowsItsNearestTenth)
{
    for (long n = 0; n <= 900; ++n) {
        long q = 0;
        while ((2 * q + 1) * (2 * q + 1) <= 400 * n)
            ++q;
        const std::string expected = (q >= 10 ? std::to_string(q / 10) : std::string()) + "." + std::to_string(q % 10);
        EXPECT_EQ(OneDecimalText(std::sqrt(static_cast<double>(n))).view(), expected) << "n = " << n;
    }
}

TEST(ShortText, ConvertsToStringView)
{
    const ShortText text = IntegerText(-14);
    const std::string_view view = text;
    EXPECT_EQ(view, "-14");
    EXPECT_EQ(view.size(), 3u);
}

// The simulator keeps its result table in these and reuses the table from run to run, then
// compares it with a table made afresh: a shorter text over a longer one must equal the same text
// written into a new one, whatever is left of the longer text behind it.
TEST(ShortText, KeepsWhatWasLastAssignedAndComparesOnlyThat)
{
    ShortText reused;
    reused.assign("21.2");
    reused.assign("-3");
    ShortText fresh;
    fresh.assign("-3");
    EXPECT_EQ(reused.view(), "-3");
    EXPECT_TRUE(reused == fresh);
    EXPECT_TRUE(reused == IntegerText(-3));
    fresh.assign("-30");
    EXPECT_FALSE(reused == fresh);

    ShortText full;
    full.assign("123456789012345");
    EXPECT_EQ(full.view(), "123456789012345");
    full.assign("");
    EXPECT_TRUE(full == ShortText());
}

} // namespace
} // namespace rw
