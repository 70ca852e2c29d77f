/*
 * Places a ui::BorderedLabel on a plain window, shows it and reads pixels of the grabbed image.
 * This checks the label's geometry, its one-pixel border and its fill.
 */
#include "ui/controls.h"

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace {

const QColor kGreen(0, 255, 0);

class Controls : public testing::Test {
protected:
    Controls()
    {
        // The same 642 by 623 size as the program's main window.
        window.setGeometry(50, 50, 642, 623);
        window.setAutoFillBackground(true);
    }

    QImage shown()
    {
        window.show();
        EXPECT_TRUE(testsupport::waitUntil([&] { return window.isVisible(); }));
        testsupport::settle();
        return testsupport::grab(window);
    }

    QColor windowText() const { return window.palette().color(QPalette::WindowText); }

    QWidget window;
};

TEST_F(Controls, LabelHasOnePixelBorderCentredCaptionAndBackground)
{
    auto* label = new ui::BorderedLabel(&window, {2040, 0, 5535, 375}, QStringLiteral("酔っぱらいの足どり(ランダムウォーク)"));
    label->setBackColor(kGreen);
    label->setTextColor(QColor(255, 0, 0));
    // The twips rectangle is left, top, width and height, each divided by 15. For example, 2040/15
    // = 136, 5535/15 = 369 and 375/15 = 25, so the label spans x 136..504 and y 0..24.
    EXPECT_EQ(label->geometry(), QRect(136, 0, 369, 25));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    const QImage image = shown();
    // The border keeps the window-text colour whatever the text colour.
    for (QPoint p : {QPoint(136, 0), QPoint(504, 24), QPoint(300, 0), QPoint(136, 12), QPoint(504, 12)})
        EXPECT_EQ(testsupport::pixel(image, p), windowText()) << p.x() << "," << p.y();
    // The pixel one step inside the bottom-right corner, at (503,23), is already fill, so the
    // border is exactly one pixel wide.
    EXPECT_EQ(testsupport::pixel(image, {138, 2}), kGreen);
    EXPECT_EQ(testsupport::pixel(image, {503, 23}), kGreen);
}

} // namespace
