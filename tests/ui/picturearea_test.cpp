#include "ui/picturearea.h"

#include "tests/support/testsupport.h"
#include "ui/fonts.h"
#include "ui/qbcolor.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// A picture laid out like the walk field: a 3975 x 3375 twip box whose inner area is
// 261 x 221 pixels, with a 36 x 40 user scale (7.25 pixels across and 5.525 down per unit).
class Picture : public testing::Test {
protected:
    Picture()
    {
        host.setGeometry(100, 100, 400, 300);
        picture = new ui::PictureArea(&host, {1500, 300, 3975, 3375});
        picture->setBackColor(kBlack);
        picture->setForeColor(kWhite);
        picture->setUserScale(36, 40);
        picture->setFont(ui::layoutFont(12));
    }

    QImage image() const { return picture->image(); }
    int white(const QRect& rect) const { return testsupport::countPixels(picture->image(), rect, kWhite); }
    int allWhite() const { return white(QRect(0, 0, 261, 221)); }

    QWidget host;
    ui::PictureArea* picture = nullptr;
};

TEST_F(Picture, InnerAreaInsideTwoPixelBorder)
{
    EXPECT_EQ(picture->geometry(), QRect(100, 20, 265, 225));
    EXPECT_EQ(picture->innerRect(), QRect(2, 2, 261, 221));
    EXPECT_EQ(picture->childArea()->geometry(), picture->innerRect());
}

TEST_F(Picture, ImageHasTheScreensPixelRatio)
{
    const qreal dpr = picture->devicePixelRatioF();
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        EXPECT_EQ(dpr, 2.0);
    }
    EXPECT_EQ(image().devicePixelRatio(), dpr);
    EXPECT_EQ(image().size(), QSize(qRound(261 * dpr), qRound(221 * dpr)));
}

struct MappingCase {
    const char* name;
    QPointF user;
    QPoint pixel;
};

class UserScale : public Picture, public testing::WithParamInterface<MappingCase> {};

TEST_P(UserScale, MapsToRoundedInnerPixel)
{
    EXPECT_EQ(picture->toInnerPixel(GetParam().user), GetParam().pixel);
    EXPECT_EQ(picture->toPixel(GetParam().user), GetParam().pixel + QPoint(2, 2));
}

// x_px = round(ux * 261 / 36), y_px = round(uy * 221 / 40), halves rounded up.
INSTANTIATE_TEST_SUITE_P(
    WalkField, UserScale,
    testing::Values(MappingCase{"Origin", {0, 0}, {0, 0}}, MappingCase{"FarCorner", {36, 40}, {261, 221}},
                    MappingCase{"AxesCrossingOnHalfPixels", {18, 20}, {131, 111}},
                    MappingCase{"SpriteAtStart", {15, 15}, {109, 83}},
                    MappingCase{"HalfUnitTick", {17.5, 35}, {127, 193}},
                    MappingCase{"LeftOfField", {-2, -1}, {-14, -6}}),
    testsupport::CaseName());

TEST(PictureWithoutUserScale, OneUnitIsOneTwip)
{
    QWidget host;
    ui::PictureArea picture(&host, {120, 480, 8295, 6735});
    EXPECT_EQ(picture.innerRect(), QRect(2, 2, 549, 445));
    EXPECT_DOUBLE_EQ(picture.scaleWidth(), 549 * 15);
    EXPECT_EQ(picture.toInnerPixel({1631, 1243}), QPoint(109, 83));
    EXPECT_EQ(picture.toInnerPixel({7, 8}), QPoint(0, 1));
}

struct LineCase {
    const char* name;
    QPointF from;
    QPointF to;
    QPoint first;
    QPoint last;
    int pixels;
};

class Lines : public Picture, public testing::WithParamInterface<LineCase> {};

// Every logical pixel of a line is a square of whole device pixels: it starts on the device pixel
// where the logical one starts (rounded) and is floor(ratio) device pixels wide (at least one).
TEST_P(Lines, CoverBothEndPointsOneLineWidthWide)
{
    const LineCase& c = GetParam();
    picture->Line(c.from, c.to, kWhite);
    EXPECT_EQ(testsupport::pixel(image(), c.first), kWhite);
    EXPECT_EQ(testsupport::pixel(image(), c.last), kWhite);
    EXPECT_EQ(allWhite(), c.pixels);
    // Not anti-aliased: every device pixel is either white or black.
    const qreal dpr = image().devicePixelRatio();
    int whiteDevicePixels = 0;
    for (int y = 0; y < image().height(); ++y)
        for (int x = 0; x < image().width(); ++x) {
            const QRgb p = image().pixel(x, y) & 0xffffff;
            ASSERT_TRUE(p == 0 || p == 0xffffff);
            whiteDevicePixels += p != 0;
        }
    const int width = std::max(1, int(std::floor(dpr)));
    auto device = [&](int logical) { return int(std::floor(logical * dpr + 0.5)); };
    // A straight line is one band from its first pixel's start to its last one's plus a line
    // width, cut off at the image's edge; the pixels of a slanted one touch only at corners.
    const QPoint a = picture->toInnerPixel(c.from);
    const QPoint b = picture->toInnerPixel(c.to);
    if (a.x() != b.x() && a.y() != b.y()) {
        EXPECT_EQ(whiteDevicePixels, c.pixels * width * width);
        return;
    }
    const bool horizontal = a.y() == b.y();
    const int from = device(horizontal ? std::min(a.x(), b.x()) : std::min(a.y(), b.y()));
    const int to = device(horizontal ? std::max(a.x(), b.x()) : std::max(a.y(), b.y())) + width;
    const int edge = horizontal ? image().width() : image().height();
    EXPECT_EQ(whiteDevicePixels, (std::min(to, edge) - std::max(from, 0)) * width);
}

INSTANTIATE_TEST_SUITE_P(
    WalkField, Lines,
    testing::Values(LineCase{"AcrossWholeWidthCutAtEdge", {0, 20}, {36, 20}, {0, 111}, {260, 111}, 261},
                    LineCase{"AcrossWholeHeightCutAtEdge", {18, 0}, {18, 40}, {131, 0}, {131, 220}, 221},
                    LineCase{"TickOneUnitDown", {3, 20}, {3, 21}, {22, 111}, {22, 116}, 6},
                    LineCase{"HalfUnitTickLeft", {17.5, 5}, {18, 5}, {127, 28}, {131, 28}, 5},
                    LineCase{"PointsGivenRightToLeft", {21, 20}, {3, 20}, {152, 111}, {22, 111}, 131},
                    LineCase{"Slanted", {2, 4}, {6, 8}, {15, 22}, {44, 44}, 30},
                    LineCase{"SinglePoint", {10, 10}, {10, 10}, {73, 55}, {73, 55}, 1}),
    testsupport::CaseName());

TEST_F(Picture, BoxOutlineHasCornersAndEdgesOnly)
{
    picture->Box({6, 8}, {2, 4}, kWhite);
    for (QPoint corner : {QPoint(15, 22), QPoint(44, 22), QPoint(15, 44), QPoint(44, 44)})
        EXPECT_EQ(testsupport::pixel(image(), corner), kWhite) << corner.x() << "," << corner.y();
    EXPECT_EQ(testsupport::pixel(image(), {30, 33}), kBlack);
    EXPECT_EQ(allWhite(), 2 * 30 + 2 * 21);
}

TEST_F(Picture, FilledBoxCoversItsInside)
{
    picture->Box({2, 4}, {6, 8}, ui::QBColor(9), true);
    EXPECT_EQ(testsupport::countPixels(image(), QRect(15, 22, 30, 23), ui::QBColor(9)), 30 * 23);
    EXPECT_EQ(testsupport::countOtherPixels(image(), QRect(0, 0, 261, 221), kBlack), 30 * 23);
}

// A bar of count 0 is a box of zero height lying on the baseline.
TEST_F(Picture, ZeroHeightBoxIsAHorizontalLine)
{
    picture->Box({3, 35}, {4, 35}, kWhite);
    EXPECT_EQ(white(QRect(22, 193, 8, 1)), 8);
    EXPECT_EQ(allWhite(), 8);
}

TEST_F(Picture, PrintPlacesTopLeftOfTheLineAndEndsTheLine)
{
    const QImage before = image();
    picture->setCurrentX(10);
    picture->setCurrentY(10);
    picture->Print(QStringLiteral("ＨＨ"));
    const QFontMetrics metrics(picture->font(), picture);
    const QRect ink = testsupport::differenceBounds(before, image());
    ASSERT_FALSE(ink.isEmpty());
    // (10, 10) is the pixel (73, 55); the ink lies in the line box to the right and below it.
    EXPECT_TRUE(QRect(73, 55, metrics.horizontalAdvance(QStringLiteral("ＨＨ")) + 1, metrics.height()).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_LE(ink.left(), 73 + 3);
    EXPECT_LE(ink.top(), 55 + metrics.ascent() / 2);
    EXPECT_GE(ink.bottom(), 55 + metrics.ascent() - 2);

    const double line = QFontMetricsF(picture->font(), picture).height() * 40 / 221;
    EXPECT_DOUBLE_EQ(picture->textLineHeight(), line);
    EXPECT_EQ(picture->CurrentX(), 0.0);
    EXPECT_DOUBLE_EQ(picture->CurrentY(), 10 + line);
}

TEST_F(Picture, EmptyPrintOnlyEndsTheLine)
{
    const QImage before = image();
    picture->setCurrentX(5);
    picture->setCurrentY(34);
    picture->Print();
    picture->Print(QString());
    EXPECT_EQ(image(), before);
    EXPECT_EQ(picture->CurrentX(), 0.0);
    EXPECT_DOUBLE_EQ(picture->CurrentY(), 34 + 2 * picture->textLineHeight());
}

TEST_F(Picture, ConsecutivePrintsStandOneLineApart)
{
    QImage previous = image();
    picture->setCurrentY(10);
    picture->Print(QStringLiteral("Ｈ"));
    const QRect first = testsupport::differenceBounds(previous, image());
    previous = image();
    picture->Print(QStringLiteral("Ｈ"));
    const QRect second = testsupport::differenceBounds(previous, image());
    const int linePixels = QFontMetrics(picture->font(), picture).height();
    EXPECT_EQ(second.left(), first.left());
    EXPECT_NEAR(second.top() - first.top(), linePixels, 1);
}

TEST_F(Picture, PrintIsCutOffAtTheRightEdgeNeverWrapped)
{
    picture->setCurrentX(30);
    picture->setCurrentY(10);
    picture->Print(QStringLiteral("ＨＨＨＨＨＨＨＨＨＨ"));
    const int lineHeight = QFontMetrics(picture->font(), picture).height();
    EXPECT_GT(testsupport::countOtherPixels(image(), QRect(255, 55, 6, lineHeight), kBlack), 0);
    EXPECT_EQ(white(QRect(0, 55 + lineHeight, 261, 221)), 0);
    EXPECT_EQ(white(QRect(0, 0, 217, 221)), 0);
}

TEST_F(Picture, PrintLeavesTheBackgroundAroundTheGlyphs)
{
    picture->Box({0, 0}, {36, 40}, ui::QBColor(9), true);
    const QImage before = image();
    picture->setCurrentX(10);
    picture->setCurrentY(10);
    picture->Print(QStringLiteral("ー"));
    const QRect ink = testsupport::differenceBounds(before, image());
    ASSERT_FALSE(ink.isEmpty());
    // The line box's top rows hold no ink of a long vowel mark and keep the blue.
    EXPECT_EQ(testsupport::countPixels(image(), QRect(73, 55, 10, 2), ui::QBColor(9)), 20);
}

struct ColourPair {
    const char* name;
    QColor fore;
    QColor back;
};

class PrintTwice : public Picture, public testing::WithParamInterface<ColourPair> {};

// Text is anti-aliased, yet printing it again over itself must change no pixel.
TEST_P(PrintTwice, ChangesNoPixel)
{
    picture->setBackColor(GetParam().back);
    picture->setForeColor(GetParam().fore);
    picture->Line({0, 12}, {36, 12}, ui::QBColor(9));
    auto print = [&] {
        picture->setCurrentX(3);
        picture->setCurrentY(9);
        picture->Print(QStringLiteral("(度数) -10 ｘ"));
    };
    print();
    const QImage once = image();
    print();
    EXPECT_EQ(image(), once);
    EXPECT_GT(testsupport::countPixels(once, QRect(0, 0, 261, 221), GetParam().fore), 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, PrintTwice,
                         testing::Values(ColourPair{"WhiteOnBlack", kWhite, kBlack},
                                         ColourPair{"BlackOnWhite", kBlack, kWhite},
                                         ColourPair{"BlackOnButtonGrey", kBlack, QColor(240, 240, 240)},
                                         ColourPair{"MixedChannels", QColor(255, 0, 0), QColor(0, 128, 255)}),
                         testsupport::CaseName());

TEST_F(Picture, FigureDrawnTwiceChangesNoPixel)
{
    auto draw = [&] {
        picture->Line({0, 20}, {36, 20}, kWhite);
        picture->Line({2, 4}, {30, 33}, kWhite);
        picture->Box({3, 35}, {4, 30}, ui::QBColor(9), true);
        picture->Box({5, 35}, {6, 35}, ui::QBColor(9));
        picture->setCurrentX(19);
        picture->setCurrentY(37);
        picture->Print(QStringLiteral("ｙ"));
    };
    draw();
    const QImage once = image();
    draw();
    EXPECT_EQ(image(), once);
}

TEST_F(Picture, ClsClearsToBackColourAndResetsThePrintPosition)
{
    picture->Line({0, 20}, {36, 20}, kWhite);
    picture->setCurrentX(3);
    picture->Print(QStringLiteral("Ｈ"));
    picture->setBackColor(kWhite);
    EXPECT_EQ(testsupport::countOtherPixels(image(), QRect(0, 0, 261, 221), kWhite), 0);
    picture->Line({0, 20}, {36, 20}, kBlack);
    picture->setCurrentX(3);
    picture->setCurrentY(7);
    picture->Cls();
    EXPECT_EQ(testsupport::countOtherPixels(image(), QRect(0, 0, 261, 221), kWhite), 0);
    EXPECT_EQ(picture->CurrentX(), 0.0);
    EXPECT_EQ(picture->CurrentY(), 0.0);
}

// A child (the walker sprite) partly outside the field is clipped at the inner edge: the
// border stays whole around a persistent image that is painted unchanged.
TEST_F(Picture, ChildrenAndDrawingStayInsideTheBorder)
{
    auto* sprite = new ui::PictureArea(picture, {1631, 1243, 615, 630}, ui::PictureArea::Border::None);
    EXPECT_EQ(sprite->parentWidget(), picture->childArea());
    EXPECT_EQ(sprite->geometry(), QRect(109, 83, 41, 42));
    sprite->setBackColor(ui::QBColor(12));
    picture->moveChild(sprite, -2, -1);
    EXPECT_EQ(sprite->pos(), QPoint(-14, -6));
    picture->Line({0, 20}, {36, 20}, kWhite);
    host.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return sprite->isVisible(); }));
    testsupport::settle();

    const QImage shown = testsupport::grab(*picture);
    EXPECT_EQ(testsupport::pixel(shown, {2, 2}), ui::QBColor(12));
    EXPECT_EQ(testsupport::pixel(shown, {28, 31}), ui::QBColor(12));
    EXPECT_EQ(testsupport::pixel(shown, {29, 32}), kBlack);
    EXPECT_EQ(testsupport::pixel(shown, {200, 113}), kWhite);
    // Outer ring dark above and left, light below and right; inner ring darkest above and
    // left, light grey below and right. Read in device pixels: the outer ring is one line wide,
    // the inner one takes the rest of the border's two logical pixels.
    const QPalette& pal = picture->palette();
    const int t = std::max(1, int(std::floor(shown.devicePixelRatio())));
    const int right = shown.width() - 1;
    const int bottom = shown.height() - 1;
    auto at = [&](int x, int y) { return shown.pixel(x, y); };
    for (int logical : {3, 10, 113, 200}) {
        SCOPED_TRACE(logical);
        const int along = int(std::lround(logical * shown.devicePixelRatio()));
        EXPECT_EQ(at(along, t - 1), pal.color(QPalette::Dark).rgb());
        EXPECT_EQ(at(along, t), pal.color(QPalette::Shadow).rgb());
        EXPECT_EQ(at(along, bottom - t + 1), pal.color(QPalette::Light).rgb());
        EXPECT_EQ(at(along, bottom - t), pal.color(QPalette::Midlight).rgb());
        EXPECT_EQ(at(t - 1, along), pal.color(QPalette::Dark).rgb());
        EXPECT_EQ(at(t, along), pal.color(QPalette::Shadow).rgb());
        EXPECT_EQ(at(right - t + 1, along), pal.color(QPalette::Light).rgb());
        EXPECT_EQ(at(right - t, along), pal.color(QPalette::Midlight).rgb());
    }
}

// The charts' dotted grid: short dashes at every fifth unit of a 37-unit scale. However the rows
// fall on the device pixels, every dash is one line width thick, and so is every column of it.
TEST(PictureGrid, EveryDashIsOneLineWidthThick)
{
    QWidget host;
    host.setGeometry(100, 100, 600, 500);
    ui::PictureArea picture(&host, {120, 600, 7335, 5655});
    picture.setBackColor(kWhite);
    picture.setUserScale(21, 37);
    for (int j = 5; j <= 30; j += 5)
        for (int i = 2; i <= 18; ++i)
            picture.Line({double(i), double(j)}, {i + 0.3, double(j)}, kBlack);

    const QImage& image = picture.image();
    const int t = std::max(1, int(std::floor(image.devicePixelRatio())));
    int dashColumns = 0;
    for (int x = 0; x < image.width(); ++x) {
        // Runs of black down this column.
        int run = 0;
        for (int y = 0; y <= image.height(); ++y) {
            if (y < image.height() && (image.pixel(x, y) & 0xffffff) == 0) {
                ++run;
                continue;
            }
            if (run > 0) {
                EXPECT_EQ(run, t) << "column " << x << ", a dash ending at row " << y - 1;
                ++dashColumns;
            }
            run = 0;
        }
    }
    EXPECT_GT(dashColumns, 6 * 17);
}

TEST_F(Picture, MoveChildAdoptsAShownWidgetCreatedOnThePicture)
{
    auto* child = new QWidget(picture);
    host.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return child->isVisible(); }));
    picture->moveChild(child, 15, 15);
    EXPECT_EQ(child->parentWidget(), picture->childArea());
    EXPECT_EQ(child->pos(), QPoint(109, 83));
    EXPECT_TRUE(child->isVisible());
}

} // namespace
