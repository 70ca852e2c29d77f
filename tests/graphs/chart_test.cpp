// The drawing of the two charts: frame, ticks, dashed grid, texts and bars, probed on the
// picture's persistent image.

#include "graphwindowtest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace graphs::test {
namespace {

constexpr std::array<int, 6> kLevels{5, 10, 15, 20, 25, 30};

struct Probe {
    const char* what;
    QPointF at;
    Ink ink;
};

void expectProbes(const ui::PictureArea& picture, const std::vector<Probe>& probes)
{
    for (const Probe& probe : probes)
        EXPECT_EQ(inkAt(picture, probe.at), probe.ink)
            << probe.what << " at (" << probe.at.x() << ", " << probe.at.y() << ")";
}

// Row of a grid level: a dash from i to i + 0.3 for every whole i of the dashed parts, blank
// between them (but for the tick, which runs from tickFrom to tickTo), and no line at all from
// just right of `breakFrom` to just left of `breakTo`.
void expectDashedLevel(const ui::PictureArea& picture, int level, const std::vector<std::pair<int, int>>& parts,
                       double breakFrom, double breakTo, double tickFrom, double tickTo)
{
    for (const auto& [first, last] : parts)
        for (int i = first; i <= last; ++i) {
            EXPECT_EQ(inkAt(picture, {i + 0.05, double(level)}), Ink::Line) << "dash at " << i << ", level " << level;
            EXPECT_EQ(inkAt(picture, {i + 0.25, double(level)}), Ink::Line) << "dash at " << i << ", level " << level;
            if (i + 0.45 < tickFrom || i + 0.45 > tickTo) {
                EXPECT_EQ(inkAt(picture, {i + 0.45, double(level)}), Ink::Blank) << "dash end " << i << ", level " << level;
            }
            if (i < last) {
                EXPECT_EQ(inkAt(picture, {i + 0.9, double(level)}), Ink::Blank) << "gap after " << i << ", level " << level;
            }
        }
    const int row = imagePixel(picture, {0, double(level)}).y();
    const int from = imagePixel(picture, {breakFrom, 0}).x() + 1;
    const int to = std::min(imagePixel(picture, {breakTo, 0}).x() - 1, picture.innerRect().width() - 1);
    for (int x = from; x <= to; ++x)
        EXPECT_NE(inkOf(picture, testsupport::pixel(picture.image(), {x, row})), Ink::Line)
            << "the grid is broken at pixel " << x << ", level " << level;
}

using ChartDrawingTest = GraphWindowTest;

struct PlacedText {
    const char* text;
    QPointF at; // top-left corner as printed
};

// What each chart draws besides its bars.
struct ChartFigure {
    const char* name;
    const Chart* chart;
    double scaleWidth;
    std::vector<Probe> frame;
    double tickProbeX; // on every level's tick, off the grid
    // The grid's dashed parts, where it breaks, and where the tick runs (see expectDashedLevel).
    std::vector<std::pair<int, int>> dashedParts;
    double breakFrom, breakTo, tickFrom, tickTo;
    std::vector<PlacedText> texts;
    std::vector<PlacedText> numbersUnderAxis; // only their x matters
};

void PrintTo(const ChartFigure& row, std::ostream* os)
{
    *os << row.name;
}

const ChartFigure kFigures[] = {
    {"Linear", &kLinear, 37,
     {
         {"x axis left of the bars", {2.5, 35}, Ink::Line},
         {"x axis right of the bars", {34.5, 35}, Ink::Line},
         {"left of the x axis", {1.5, 35}, Ink::Blank},
         {"right of the x axis", {35.6, 35}, Ink::Blank},
         {"y axis near its top", {18.5, 1.3}, Ink::Line},
         {"y axis between levels", {18.5, 22.5}, Ink::Line},
         {"y axis above the baseline", {18.5, 34.5}, Ink::Line},
         {"above the y axis", {18.5, 0.5}, Ink::Blank},
     },
     // The tick runs from 18 to the axis; the grid breaks right of the axis.
     18.4, {{2, 18}, {21, 35}}, 18.5, 21, 18, 18.5,
     {{"(度数)", {19, 1}}, {"30", {19.3, 4.5}}, {"25", {19.3, 9.5}}, {"20", {19.3, 14.5}}, {"15", {19.3, 19.5}},
      {"10", {19.3, 24.5}}, {"5", {19.3, 29.5}}, {"(横軸はｘ座標)", {30, 1}}, {"ｘ", {35, 33.5}}},
     {{"-12", {6, 0}}, {"-8", {10.3, 0}}, {"-4", {14.3, 0}}, {"0", {18.3, 0}}, {"4", {22.3, 0}}, {"8", {26.3, 0}},
      {"12", {30, 0}}}},
    {"Planar", &kPlanar, 21,
     {
         {"x axis left of the bars", {2.5, 35}, Ink::Line},
         {"x axis right of the bars", {18.5, 35}, Ink::Line},
         {"left of the x axis", {1.5, 35}, Ink::Blank},
         {"right of the x axis", {19.5, 35}, Ink::Blank},
         {"y axis near its top", {2, 1.3}, Ink::Line},
         {"y axis between levels", {2, 22.5}, Ink::Line},
         {"y axis above the baseline", {2, 34.5}, Ink::Line},
         {"above the y axis", {2, 0.5}, Ink::Blank},
     },
     // The tick crosses the axis: its left half stands out from the grid, which starts at 2.
     1.85, {{2, 18}}, 18.3, 21, 1.8, 2.2,
     {{"(横軸は原点からの距離)", {15, 2}}, {"30", {1, 4.5}}, {"25", {1, 9.5}}, {"20", {1, 14.5}}, {"15", {1, 19.5}},
      {"10", {1, 24.5}}, {" 5", {1, 29.5}}, {"(縦軸は度数)", {3, 2}}},
     {{"1.4", {3.7, 0}}, {"4.2", {5.7, 0}}, {"7.0", {7.7, 0}}, {"9.8", {9.7, 0}}, {"12.6", {11.7, 0}},
      {"15.4", {13.7, 0}}, {"18.2", {15.7, 0}}, {"21.0", {17.7, 0}}}},
};

class ChartFigureTest : public GraphWindowTest, public ::testing::WithParamInterface<ChartFigure> {};

TEST_P(ChartFigureTest, FrameTicksAndGrid)
{
    const ChartFigure& f = GetParam();
    const ui::PictureArea& p = *f.chart->picture(open(*f.chart));

    expectProbes(p, f.frame);
    for (int v : kLevels) {
        EXPECT_EQ(inkAt(p, {f.tickProbeX, double(v)}), Ink::Line) << "tick at " << v;
        expectDashedLevel(p, v, f.dashedParts, f.breakFrom, f.breakTo, f.tickFrom, f.tickTo);
    }
}

TEST_P(ChartFigureTest, Texts)
{
    const ChartFigure& f = GetParam();
    const ui::PictureArea& p = *f.chart->picture(open(*f.chart));

    // Each text has ink in the line below its print position and none in the half units above
    // and below that line.
    for (const PlacedText& t : f.texts) {
        EXPECT_GT(countInk(p, QRectF(t.at, QSizeF(1.0, 1.2))).text, 0) << t.text;
        EXPECT_EQ(countInk(p, QRectF(t.at - QPointF(0, 0.6), QSizeF(1.0, 0.5))).text, 0) << t.text << " starts higher";
        EXPECT_EQ(countInk(p, QRectF(t.at + QPointF(0, 1.4), QSizeF(1.0, 0.5))).text, 0) << t.text << " starts lower";
    }
    // Each x-axis number stands one text line below y = 34, just under the axis, and not at y = 34.
    for (const PlacedText& n : f.numbersUnderAxis) {
        EXPECT_GT(countInk(p, QRectF(n.at.x(), 35.1, 0.8, 1.5)).text, 0) << n.text << " under the axis";
        EXPECT_EQ(countInk(p, QRectF(n.at.x(), 34.0, 0.8, 0.8)).text, 0) << n.text << " not above the axis";
    }
    // Nothing runs into the picture's right or bottom edge, where it would be cut off.
    const double pixel = f.scaleWidth / p.innerRect().width();
    EXPECT_EQ(countInk(p, QRectF(f.scaleWidth - 2 * pixel, 0, pixel, 36.9)).text, 0) << "right edge";
    EXPECT_EQ(countInk(p, QRectF(0, 36.9, f.scaleWidth - pixel, 0.05)).text, 0) << "bottom edge";
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartFigureTest, ::testing::ValuesIn(kFigures), testsupport::CaseName());

// The text line decides where the x-axis numbers stand: about 1.2 units puts them just under the
// axis and leaves them room above the bottom edge at 37.
TEST_F(ChartDrawingTest, TextLineIsAboutOneAndAFifthUnits)
{
    for (const Chart* chart : {&kLinear, &kPlanar}) {
        const ui::PictureArea& p = *chart->picture(open(*chart));
        EXPECT_NEAR(p.textLineHeight(), 1.2, 0.1) << chart->name;
    }
}

// A table of counter fixtures, each with the probes that show its bar (k is the bar drawn
// from x = 3 + k to 4 + k). Probes stand in the bar's middle column, off the grid's dashes.
struct BarCase {
    const char* name;
    int k;
    float count;
    std::vector<std::pair<double, Ink>> column; // y and the ink there
};

const std::vector<BarCase> kBarCases{
    {"AllZero", 7, 0, {{35, Ink::Bar}, {34.6, Ink::Blank}}},
    {"SingleOne", 7, 1, {{35, Ink::Bar}, {34.5, Ink::Bar}, {34.1, Ink::Bar}, {33.5, Ink::Blank}}},
    {"FirstBar", 0, 3, {{33.5, Ink::Bar}, {31.5, Ink::Blank}}},
    {"AboveTopGridLine", 9, 31, {{30.5, Ink::Bar}, {4.5, Ink::Bar}, {4.1, Ink::Bar}, {3.5, Ink::Blank}, {0.5, Ink::Blank}}},
    {"ReachesTopEdge", 11, 35, {{0.3, Ink::Bar}, {0, Ink::Bar}}},
    {"CutOffAtTopEdge", 14, 36, {{20.5, Ink::Bar}, {0.3, Ink::Bar}, {0, Ink::Bar}}},
};

class BarTest : public GraphWindowTest, public ::testing::WithParamInterface<std::tuple<const Chart*, BarCase>> {};

TEST_P(BarTest, BarStandsOnTheBaselineToItsCount)
{
    const auto& [chart, bar] = GetParam();
    dosu[bar.k] = bar.count;
    const ui::PictureArea& p = *chart->picture(open(*chart));

    const double middle = 3 + bar.k + 0.5;
    for (const auto& [y, ink] : bar.column)
        EXPECT_EQ(inkAt(p, {middle, y}), ink) << "y = " << y;
    // The box is filled to its edges and covers the grid where it stands.
    if (bar.count >= 1) {
        EXPECT_EQ(inkAt(p, {3 + bar.k + 0.05, 35 - bar.count / 2}), Ink::Bar);
        EXPECT_EQ(inkAt(p, {3 + bar.k + 0.95, 35 - bar.count / 2}), Ink::Bar);
    }
    for (int v : kLevels) {
        if (v >= 35 - bar.count) {
            EXPECT_EQ(inkAt(p, {3 + bar.k + 0.15, double(v)}), Ink::Bar) << "grid level " << v;
        }
    }
    // Every other bar has no height: a line on the baseline.
    for (int other = 0; other < chart->bars; ++other) {
        if (other == bar.k)
            continue;
        // Off the middle, where the linear chart's y axis crosses the bar of the origin.
        EXPECT_EQ(inkAt(p, {3 + other + 0.25, 35}), Ink::Bar) << "bar " << other;
        EXPECT_EQ(inkAt(p, {3 + other + 0.25, 34.6}), Ink::Blank) << "bar " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Counters, BarTest, ::testing::Combine(::testing::Values(&kLinear, &kPlanar), ::testing::ValuesIn(kBarCases)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param)->name) + std::get<1>(row.param).name;
                         });

// In the linear chart the bar of the origin stands on the y axis, and covers it.
TEST_F(ChartDrawingTest, LinearOriginBarCoversTheYAxis)
{
    dosu[15] = 2;
    const ui::PictureArea& p = *kLinear.picture(open(kLinear));

    expectProbes(p, {
        {"axis inside the bar", {18.5, 34.5}, Ink::Bar},
        {"axis inside the bar", {18.5, 33.3}, Ink::Bar},
        {"axis above the bar", {18.5, 32.5}, Ink::Line},
    });
}

TEST_F(ChartDrawingTest, PlanarChartIgnoresCountersFromFifteenOn)
{
    for (int k = 0; k < 15; ++k)
        dosu[k] = float(k % 4);
    const QImage shown = kPlanar.picture(open(kPlanar))->image();

    for (int k = 15; k < rw::kCounterCount; ++k)
        dosu[k] = 30;
    const QImage withHidden = kPlanar.picture(open(kPlanar))->image();

    EXPECT_TRUE(shown == withHidden);
}

} // namespace
} // namespace graphs::test
