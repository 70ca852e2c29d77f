// The wide distance cells kr(41), kr(47) and kr(50) lie partly under their right neighbours. A
// distance of 10 or more must still show its tenths digit: read with pixels from the real window.
#include "appfixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <utility>

namespace app::test {
namespace {

class WideCells : public AppTest, public testing::WithParamInterface<int> {
protected:
    // The first and last device columns, in the window's grab, that hold text: pixels neither
    // white nor the border's colour, inside the cell's borders and left of `end` (logical).
    std::pair<int, int> inkColumns(const QImage& image, const ui::BorderedLabel& cell, int end) const
    {
        const qreal dpr = image.devicePixelRatio();
        const QRect box = cell.geometry().intersected(QRect(0, 0, end, formWidget()->height()));
        const QRgb border = cell.palette().color(QPalette::WindowText).rgb();
        int first = -1;
        int last = -1;
        for (int x = qRound((box.left() + 1) * dpr); x < qRound((box.right() + 1) * dpr); ++x)
            for (int y = qRound((box.top() + 1) * dpr); y < qRound(box.bottom() * dpr); ++y) {
                const QRgb p = image.pixel(x, y);
                if (p != qRgb(255, 255, 255) && p != border) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
        return {first, last};
    }
};

// The same distance in the usual cell to the left and in the visible part of the wide cell: as wide
// there, so no digit is hidden, and as far from the cell's left border.
TEST_P(WideCells, ShowTheWholeDistance)
{
    const int n = GetParam();
    const Form1Widgets c = controls();
    c.kr(n - 1)->setText(QStringLiteral("10.3"));
    c.kr(n)->setText(QStringLiteral("10.3"));
    c.kr(n + 1)->setText(QStringLiteral("4.2"));
    testsupport::settle();
    const QImage image = testsupport::grab(*formWidget());

    const int neighbourLeft = c.kr(n + 1)->geometry().left();
    const auto [usualFirst, usualLast] = inkColumns(image, *c.kr(n - 1), c.kr(n)->geometry().left());
    const auto [wideFirst, wideLast] = inkColumns(image, *c.kr(n), neighbourLeft);
    ASSERT_GE(usualFirst, 0);
    ASSERT_GE(wideFirst, 0);
    EXPECT_NEAR(wideLast - wideFirst, usualLast - usualFirst, 1) << "part of \"10.3\" is hidden under kr(" << n + 1 << ")";
    const qreal dpr = image.devicePixelRatio();
    EXPECT_NEAR(wideFirst - c.kr(n)->geometry().left() * dpr, usualFirst - c.kr(n - 1)->geometry().left() * dpr, 1);
}

INSTANTIATE_TEST_SUITE_P(Trials, WideCells, testing::Values(41, 47, 50),
                         [](const testing::TestParamInfo<int>& row) { return "kr" + std::to_string(row.param); });

} // namespace
} // namespace app::test
