// Lines of the forms layer at fractional device pixel ratios (the suite runs at 1, 1.5 and 2): every
// border line is equally wide, neighbours' shared borders coincide, and the text of a label that
// lies partly under its neighbour stays readable.
#include "ui/controls.h"
#include "ui/devicegrid.h"
#include "ui/fonts.h"

#include "tests/support/testsupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor kWhite(255, 255, 255);

int lineWidthAt(qreal ratio)
{
    return std::max(1, int(std::floor(ratio)));
}

// Runs of `color` along one device row (or column) of the image: {first pixel, length}.
std::vector<std::pair<int, int>> runs(const QImage& image, int index, bool alongRow, QRgb color)
{
    std::vector<std::pair<int, int>> found;
    const int n = alongRow ? image.width() : image.height();
    int start = -1;
    for (int k = 0; k <= n; ++k) {
        const bool on = k < n && (alongRow ? image.pixel(k, index) : image.pixel(index, k)) == color;
        if (on && start < 0)
            start = k;
        if (!on && start >= 0) {
            found.emplace_back(start, k - start);
            start = -1;
        }
    }
    return found;
}

// The device pixels of a logical rectangle of the image, halves rounded up.
QRect deviceRect(const QImage& image, const QRect& logical)
{
    return ui::DeviceGrid(image.devicePixelRatio()).area(logical);
}

// Where a window's controls start: the main window's own place is irrelevant to its children, but
// the first cell of the result table stands at an odd logical pixel (88), where a ratio of 1.5
// puts it on a half device pixel.
class Borders : public testing::Test {
protected:
    Borders()
    {
        window.setGeometry(50, 50, 642, 623);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(240, 240, 240));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
    }

    QImage shown()
    {
        window.show();
        EXPECT_TRUE(testsupport::waitUntil([&] { return window.isVisible(); }));
        testsupport::settle();
        return testsupport::grab(window);
    }

    QRgb border() const { return window.palette().color(QPalette::WindowText).rgb(); }

    // A block of the result table: cells 480 twips apart and 495 wide, rows 360 apart and 375 high.
    void table(int columns, int rows)
    {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                new ui::BorderedLabel(&window, {1320 + 480 * column, 480 + 360 * row, 495, 375});
        for (QObject* child : window.children())
            static_cast<ui::BorderedLabel*>(child)->setBackColor(kWhite);
    }

    QWidget window;
};

// Across a row of cells and down a column, every border line is equally wide, whichever device
// pixels the logical ones fall on.
TEST_F(Borders, EveryLineOfTheTableIsEquallyWide)
{
    table(17, 4);
    const QImage image = shown();
    const int t = lineWidthAt(image.devicePixelRatio());
    const QRect tableDevice = deviceRect(image, QRect(88, 32, 17 * 32 + 1, 4 * 24 + 1));

    // Through the middle of the first row of cells: 18 vertical lines.
    const std::vector<std::pair<int, int>> across = runs(image, tableDevice.top() + 6, true, border());
    ASSERT_EQ(across.size(), 18u);
    for (const auto& [first, length] : across)
        EXPECT_EQ(length, t) << "vertical line at device column " << first;

    // Down the middle of the first column: 5 horizontal lines.
    const std::vector<std::pair<int, int>> down = runs(image, tableDevice.left() + 6, false, border());
    ASSERT_EQ(down.size(), 5u);
    for (const auto& [first, length] : down)
        EXPECT_EQ(length, t) << "horizontal line at device row " << first;

    // The cells' white stays inside the outer border: the pixels just outside are the window's.
    const QRgb outside = window.palette().color(QPalette::Window).rgb();
    EXPECT_EQ(image.pixel(across.back().first + t, tableDevice.top() + 6), outside);
    EXPECT_EQ(image.pixel(tableDevice.left() + 6, down.back().first + t), outside);
}

// A line control is one line width thick on its own logical row or column and covers its points
// from end to end; the window's edge cuts off what runs past it.
TEST_F(Borders, LineControlIsOneLineWidthThickFromEndToEnd)
{
    new ui::LineControl(&window, 0, 360, 9720, 360);     // row 24, on past the window's right edge
    new ui::LineControl(&window, 1335, 600, 1335, 3000); // column 89, rows 40 to 200
    const QImage image = shown();
    const int t = lineWidthAt(image.devicePixelRatio());

    const std::vector<std::pair<int, int>> down = runs(image, deviceRect(image, QRect(300, 0, 1, 1)).left(), false, border());
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down.front(), std::pair(deviceRect(image, QRect(0, 24, 1, 1)).top(), t));
    const std::vector<std::pair<int, int>> along = runs(image, down.front().first, true, border());
    EXPECT_EQ(along, (std::vector<std::pair<int, int>>{{0, image.width()}})) << "from the left edge to the right";

    const std::vector<std::pair<int, int>> across = runs(image, deviceRect(image, QRect(0, 100, 1, 1)).top(), true, border());
    ASSERT_EQ(across.size(), 1u);
    EXPECT_EQ(across.front(), std::pair(deviceRect(image, QRect(89, 0, 1, 1)).left(), t));
    // Down its column: the horizontal line at row 24, then the whole vertical one.
    const std::vector<std::pair<int, int>> column = runs(image, across.front().first, false, border());
    ASSERT_EQ(column.size(), 2u);
    const auto [top, length] = column.back();
    EXPECT_EQ(top, deviceRect(image, QRect(0, 40, 1, 1)).top());
    const QRect lastRow = deviceRect(image, QRect(0, 200, 1, 1));
    EXPECT_GE(top + length - 1, lastRow.top());
    EXPECT_LE(top + length - 1, lastRow.bottom());
}

// The wide distance cells kr(41), kr(47) and kr(50) reach 120 twips under their right neighbour.
// With the text centred in the visible part, "10.3" shows whole: its ink lies left of the
// neighbour's border and is as wide as in a cell of the usual width.
TEST_F(Borders, TextOfAWideCellStaysInItsVisiblePart)
{
    QFont cellFont = ui::layoutFont(12.0);
    cellFont.setLetterSpacing(QFont::AbsoluteSpacing, -1.0);
    auto cell = [&](int left, int width, const QString& text) {
        auto* label = new ui::BorderedLabel(&window, {left, 4680, width, 375}, text);
        label->setFont(cellFont);
        label->setBackColor(kWhite);
        return label;
    };
    // The usual cell, apart; then a wide cell and its right neighbour over it, as in the table.
    cell(1320, 495, QStringLiteral("10.3"));
    ui::BorderedLabel* wide = cell(7560, 615, QStringLiteral("10.3"));
    wide->setVisibleWidth(495);
    cell(8040, 495, QString());
    const QImage image = shown();

    // Ink: whatever is neither the cells' white nor the border's colour, between the borders.
    auto inkColumns = [&](const QRect& logical) {
        const QRect area = deviceRect(image, logical);
        int first = -1;
        int last = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QRgb p = image.pixel(x, y);
                if (p != kWhite.rgb() && p != border()) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
        return std::pair{first, last};
    };
    const auto [usualFirst, usualLast] = inkColumns(QRect(89, 313, 31, 23));
    ASSERT_GE(usualFirst, 0);
    // kr(41)'s own box runs from 504 to 544; its neighbour's border stands at 536.
    const auto [wideFirst, wideLast] = inkColumns(QRect(505, 313, 39, 23));
    ASSERT_GE(wideFirst, 0);
    const int neighbourBorder = deviceRect(image, QRect(536, 0, 1, 1)).left();
    EXPECT_LT(wideLast, neighbourBorder) << "the text runs under the neighbour's border";
    EXPECT_NEAR(wideLast - wideFirst, usualLast - usualFirst, 1) << "part of the text is hidden";
    // Centred in the visible part as the usual cell centres it in its box.
    const int usualLeft = deviceRect(image, QRect(88, 0, 1, 1)).left();
    const int wideLeft = deviceRect(image, QRect(504, 0, 1, 1)).left();
    EXPECT_NEAR(wideFirst - wideLeft, usualFirst - usualLeft, 1);
}

} // namespace
