#include "ui/formwindow.h"
#include "ui/placement.h"

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The main window's inner area at its layout place (2910, 1485, 9630 x 9345 twips) in logical
// pixels, at a scale of 1 and at QT_SCALE_FACTOR=2, where a 1920 x 1080 screen is 960 x 540.
const QRect kMainAtOne(194, 99, 642, 623);
const QMargins kTitleBar(0, 16, 0, 0); // 32 device pixels at a scale of 2

struct ShiftCase {
    const char* name;
    QRect mainWindow;
    QRect available;
    QMargins frame;
    QPoint shift;
};

const ShiftCase kShiftCases[] = {
    {"FittingWindowStaysAtItsPlace", kMainAtOne, QRect(0, 0, 1280, 1024), {}, QPoint(0, 0)},
    {"FittingWindowBesideAPanelStays", kMainAtOne, QRect(0, 27, 1280, 997), {}, QPoint(0, 0)},
    // At scale 2 on 1920 x 1080 it ran off the bottom; taller than the area, its top goes to
    // the area's top, title bar included.
    {"TallerThanTheAreaGoesToItsTop", kMainAtOne, QRect(0, 0, 960, 540), kTitleBar, QPoint(0, -83)},
    {"OffTheBottomMovesUpJustEnough", QRect(194, 99, 642, 500), QRect(0, 0, 960, 540), {}, QPoint(0, -59)},
    {"OffTheRightMovesLeftJustEnough", QRect(500, 10, 642, 400), QRect(0, 0, 960, 540), {}, QPoint(-182, 0)},
    {"AbovePanelMovesDown", QRect(100, 10, 300, 200), QRect(0, 40, 960, 500), kTitleBar, QPoint(0, 46)},
    {"WiderThanTheAreaKeepsItsLeftEdgeIn", QRect(194, 0, 1000, 300), QRect(100, 0, 800, 540), {}, QPoint(-94, 0)},
};

class GroupShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(GroupShift, BringsTheMainWindowInside)
{
    const ShiftCase& c = GetParam();
    EXPECT_EQ(ui::groupShift(c.mainWindow, c.available, c.frame), c.shift);
}

INSTANTIATE_TEST_SUITE_P(Places, GroupShift, testing::ValuesIn(kShiftCases), testsupport::CaseName());

struct FitCase {
    const char* name;
    QSize available;
    QMargins frame;
    double scale;
};

const FitCase kFitCases[] = {
    // 1080 / 623 = 1.733...; the width would allow 2.99.
    {"FullHdByHeight", QSize(1920, 1080), {}, 1.73},
    {"FullHdLessTitleBar", QSize(1920, 1080), QMargins(0, 32, 0, 0), 1.68},
    {"ExactlyTwiceFitsAtTwo", QSize(1284, 1246), {}, 2.0},
    {"OnePixelShortIsBelowTwo", QSize(1284, 1245), {}, 1.99},
    {"NarrowScreenByWidth", QSize(800, 1280), {}, 1.24},
    {"SmallerThanTheWindowShrinks", QSize(1024, 600), {}, 0.96},
};

class FitScale : public testing::TestWithParam<FitCase> {};

TEST_P(FitScale, IsTheLargestFactorThatFits)
{
    const FitCase& c = GetParam();
    const double scale = ui::fitScale(kMainAtOne.size(), c.available, c.frame);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    EXPECT_LE(kMainAtOne.width() * scale + c.frame.left() + c.frame.right(), c.available.width());
    EXPECT_LE(kMainAtOne.height() * scale + c.frame.top() + c.frame.bottom(), c.available.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, FitScale, testing::ValuesIn(kFitCases), testsupport::CaseName());

struct AdviceCase {
    const char* name;
    QSize available; // device pixels
    double platformRatio;
    double requested;
    const char* fits; // the factor the advice names, or nullptr when the requested one fits
};

const AdviceCase kAdviceCases[] = {
    // 623 x 1.5 = 935 device pixels high; 768 - 34 leaves room for 734 / 623 = 1.178.
    {"LaptopAtOneAndAHalf", QSize(1366, 768), 1.0, 1.5, "1.17"},
    {"LaptopAtWhatFitChooses", QSize(1366, 768), 1.0, 1.17, nullptr},
    {"LaptopJustAboveWhatFits", QSize(1366, 768), 1.0, 1.18, "1.17"},
    {"FullHdAtOneAndAHalf", QSize(1920, 1080), 1.0, 1.5, nullptr},
    {"FullHdAtTwo", QSize(1920, 1080), 1.0, 2.0, "1.67"},
    // 642 x 1.5 = 963 device pixels wide on a screen 800 wide (798 with the side pixels).
    {"PortraitScreenByWidth", QSize(800, 1280), 1.0, 1.5, "1.24"},
    // A desktop at 200 %: the factor goes on top, 2 x 2 = 4 does not fit, 3.41 / 2 does.
    {"DesktopAtTwoHundredPercent", QSize(3840, 2160), 2.0, 2.0, "1.705"},
    {"DesktopAtTwoHundredPercentAtOne", QSize(3840, 2160), 2.0, 1.0, nullptr},
};

class ScaleAdvice : public testing::TestWithParam<AdviceCase> {};

// A factor that cannot fit is kept, but said in one line, with the factor that --scale fit would
// choose; asking for that factor then says nothing.
TEST_P(ScaleAdvice, NamesWhatFitsWhenTheFactorDoesNot)
{
    const AdviceCase& c = GetParam();
    const std::string advice = ui::scaleAdvice(kMainAtOne.size(), c.available, c.platformRatio, c.requested);
    if (!c.fits) {
        EXPECT_EQ(advice, "");
        return;
    }
    EXPECT_EQ(advice.find('\n'), std::string::npos);
    EXPECT_NE(advice.find("at --scale " + QByteArray::number(c.requested, 'g', 6).toStdString() + " "), std::string::npos)
        << advice;
    EXPECT_NE(advice.find(std::string("; ") + c.fits + " fits, and --scale fit chooses it"), std::string::npos) << advice;
    const QSize window = (QSizeF(kMainAtOne.size()) * (c.requested * c.platformRatio)).toSize();
    EXPECT_NE(advice.find(QStringLiteral("%1 x %2 pixels").arg(window.width()).arg(window.height()).toStdString()),
              std::string::npos)
        << advice;
    EXPECT_EQ(ui::scaleAdvice(kMainAtOne.size(), c.available, c.platformRatio, std::stod(c.fits)), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleAdvice, testing::ValuesIn(kAdviceCases), testsupport::CaseName());

// Every form made after the shift is set keeps its place relative to the others.
TEST(PlacementShift, MovesEveryFormCreatedAfterwards)
{
    ui::FormWindow::setPlacementShift(QPoint(-20, -83));
    ui::FormWindow main(QStringLiteral("main"), {2910, 1485, 9630, 9345});
    ui::FormWindow chart(QStringLiteral("chart"), {2160, 2055, 9600, 7125});
    ui::FormWindow::setPlacementShift(QPoint());
    EXPECT_EQ(main.geometry(), QRect(174, 16, 642, 623));
    EXPECT_EQ(chart.geometry().topLeft() - main.geometry().topLeft(), QPoint(144 - 194, 137 - 99));
}

} // namespace
