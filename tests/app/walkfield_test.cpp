#include "app/walkfield.h"

#include "tests/support/testsupport.h"
#include "ui/picturearea.h"
#include "ui/qtforms.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <set>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// The walk field as the main window lays it out: inner area 261 x 221 pixels, user scale
// 36 x 40, so x = 18 is column 130.5 -> 131 and y = 20 is row 110.5 -> 111.
constexpr int kAxisRow = 111;
constexpr int kAxisColumn = 131;
const std::set<int> kTickColumns = {22, 58, 94, 131, 167, 203, 239}; // x = 3, 8, ..., 33
const std::set<int> kTickRows = {28, 55, 83, 111, 138, 166, 193};    // y = 5, 10, ..., 35

class WalkField : public testing::Test {
protected:
    WalkField()
    {
        field = picture = new ui::QtPicture(&host, {2880, 5280, 3975, 3375}, ui::PictureArea::Border::FixedSingle);
        field->setBackColor(kBlack);
        field->setForeColor(kWhite);
        field->setUserScale(36, 40);
    }

    bool isWhite(int x, int y) const { return testsupport::pixel(field->image(), {x, y}) == kWhite; }

    // Where each text's line box lies: its top-left at (CurrentX, CurrentY).
    QRect textBox(double x, double y, const QString& text) const
    {
        const QFontMetrics metrics(field->font(), field);
        return QRect(field->toInnerPixel({x, y}), QSize(metrics.horizontalAdvance(text) + 1, metrics.height()));
    }

    QWidget host;
    ui::PictureArea* field = nullptr;
    ui::QtPicture* picture = nullptr;
    int16_t i = -123;
};

TEST_F(WalkField, AxesCrossTheWholeField)
{
    app::drawWalkField(*picture, i);
    EXPECT_EQ(testsupport::countPixels(field->image(), QRect(0, kAxisRow, 261, 1), kWhite), 261);
    EXPECT_EQ(testsupport::countPixels(field->image(), QRect(kAxisColumn, 0, 1, 221), kWhite), 221);
}

TEST_F(WalkField, TicksAtTheRightPixels)
{
    app::drawWalkField(*picture, i);
    // x ticks hang one unit (rows 111 to 116) below the axis; below them only the y axis.
    for (int x = 0; x < 261; ++x) {
        const bool tick = kTickColumns.count(x) > 0;
        EXPECT_EQ(isWhite(x, 116), tick) << "column " << x;
        EXPECT_EQ(isWhite(x, 117), x == kAxisColumn) << "column " << x;
    }
    // y ticks reach half a unit (columns 127 to 131) left of the axis, and no further.
    for (int y = 0; y < 221; ++y) {
        const bool tick = kTickRows.count(y) > 0;
        EXPECT_EQ(isWhite(127, y), tick) << "row " << y;
        EXPECT_EQ(isWhite(126, y), y == kAxisRow) << "row " << y;
    }
}

TEST_F(WalkField, TextsStandInTheirPlacesAndNothingElseIsDrawn)
{
    app::drawWalkField(*picture, i);
    const std::vector<QRect> texts = {
        textBox(19, 37, QStringLiteral("ｙ")),  textBox(34, 17, QStringLiteral("ｘ")),
        textBox(27, 22, QStringLiteral("10")),  textBox(7, 22, QStringLiteral("-10")),
        textBox(15, 29, QStringLiteral("10")),  textBox(14, 9, QStringLiteral("-10")),
    };
    for (const QRect& box : texts) {
        EXPECT_TRUE(QRect(0, 0, 261, 221).contains(box)) << box.x() << "," << box.y();
        EXPECT_GT(testsupport::countOtherPixels(field->image(), box, kBlack), 0) << box.x() << "," << box.y();
    }
    for (int y = 0; y < 221; ++y) {
        for (int x = 0; x < 261; ++x) {
            if (testsupport::pixel(field->image(), {x, y}) == kBlack)
                continue;
            const bool onLine = y == kAxisRow || x == kAxisColumn || (kTickColumns.count(x) && y >= 111 && y <= 116) ||
                                (kTickRows.count(y) && x >= 127 && x <= 131);
            const bool inText = std::any_of(texts.begin(), texts.end(), [&](const QRect& r) { return r.contains(x, y); });
            ASSERT_TRUE(onLine || inText) << "stray pixel at " << x << "," << y;
        }
    }
}

// Form_Activate draws the figure again at every activation, over the image, without clearing.
TEST_F(WalkField, DrawingAgainChangesNothing)
{
    app::drawWalkField(*picture, i);
    const QImage once = field->image();
    app::drawWalkField(*picture, i);
    app::drawWalkField(*picture, i);
    EXPECT_EQ(field->image(), once);
}

} // namespace
