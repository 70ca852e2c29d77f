#include "ui/fonts.h"
#include "ui/qbcolor.h"
#include "ui/twips.h"

#include "tests/support/testsupport.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

struct TwipsCase {
    const char* name;
    int twips;
    int pixels;
};

class TwipsToPixels : public testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixels, RoundsToNearestPixel)
{
    EXPECT_EQ(ui::twipsToPixels(GetParam().twips), GetParam().pixels);
}

// Layout values that are not multiples of 15 round to the nearest pixel, symmetrically.
INSTANTIATE_TEST_SUITE_P(Layouts, TwipsToPixels,
                         testing::Values(TwipsCase{"Zero", 0, 0}, TwipsCase{"JustUnderHalf", 7, 0},
                                         TwipsCase{"Half", 8, 1}, TwipsCase{"SpriteWidth", 615, 41},
                                         TwipsCase{"SpriteLeft", 1631, 109}, TwipsCase{"SpriteTop", 1243, 83},
                                         TwipsCase{"WalkFieldWidth", 3975, 265},
                                         TwipsCase{"NegativeUnderHalf", -7, 0}, TwipsCase{"NegativeHalf", -8, -1}),
                         testsupport::CaseName());

TEST(Twips, RectKeepsPlaceAndSize)
{
    EXPECT_EQ(ui::toPixels({2910, 1485, 9630, 9345}), QRect(194, 99, 642, 623));
}

TEST(QBColor, EntriesThePictureUseAndTheGreysOftenSwapped)
{
    EXPECT_EQ(ui::QBColor(0), QColor(0, 0, 0));
    EXPECT_EQ(ui::QBColor(9), QColor(0, 0, 255));
    EXPECT_EQ(ui::QBColor(15), QColor(255, 255, 255));
    EXPECT_EQ(ui::QBColor(7), QColor(192, 192, 192));
    EXPECT_EQ(ui::QBColor(8), QColor(128, 128, 128));
    EXPECT_EQ(ui::QBColor(12), QColor(255, 0, 0));
}

TEST(Fonts, LayoutFaceResolvesToTheInstalledJapaneseGothic)
{
    // The test main installs the substitutions, as the program's main does.
    const QFont font = ui::layoutFont(14.25, true);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 14.25);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS PGothic"))).family(), QStringLiteral("IPAPGothic"));
}

} // namespace
