#pragma once

// Helpers for offscreen widget tests.
//
// Link the `testsupport` library and NOT GTest::gtest_main: it brings its own main(), which
// sets QT_QPA_PLATFORM=offscreen when unset, creates the QApplication (no quit on the last
// window closed), installs the font substitutions, then runs the tests.
//
// Under the offscreen platform showing and activating windows is asynchronous: after each
// step, call settle() or waitUntil() before looking at the result.
//
// Pixel coordinates are logical pixels; the probes read the device pixel at the top-left of
// the logical pixel, so they work at any device pixel ratio (QT_SCALE_FACTOR=2). Probed colours
// have 8 bits a channel: compare them with palette colours through rgb().

#include "ui/qtforms.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Failure messages show a colour as #rrggbb.
inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << color.name().toStdString();
}

namespace ui {
class PictureArea;
}

namespace testsupport {

// Names the cases of a table-driven test after their `name` field:
//   INSTANTIATE_TEST_SUITE_P(Rows, MyTest, testing::ValuesIn(kRows), testsupport::CaseName());
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};

// Processes events (and deferred deletes) until cond holds or timeoutMs has passed; returns cond().
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 3000);

// Processes pending events and deferred deletes a few times over.
void settle();

// show(), then waits until the window is exposed and active.
bool showAndActivate(QWidget& window);
// activateWindow(), then waits until it is the active window.
bool activate(QWidget& window);

// Delivers a close request as the window manager would (a spontaneous close event).
void closeFromWindowManager(QWidget& window);

// The colour of the logical pixel p of an image of any device pixel ratio.
QColor pixel(const QImage& image, QPoint p);
// The colour of a picture area's persistent image at a user point.
QColor pixelAtUser(const ui::PictureArea& picture, QPointF user);

// How many logical pixels of rect (clipped to the image) have exactly / not exactly color.
int countPixels(const QImage& image, const QRect& rect, const QColor& color);
int countOtherPixels(const QImage& image, const QRect& rect, const QColor& color);

// The widget as drawn on screen, children included (at the device pixel ratio).
QImage grab(QWidget& widget);

// The visible windows of the program whose form is an F (a class of forms::Form), in the order
// of QApplication::topLevelWidgets().
template <class F>
std::vector<F*> openForms()
{
    std::vector<F*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<ui::QtWindow*>(widget);
        if (window && window->isVisible()) {
            if (auto* form = dynamic_cast<F*>(&window->events()))
                open.push_back(form);
        }
    }
    return open;
}
// The first of them, or nullptr.
template <class F>
F* openForm()
{
    const std::vector<F*> open = openForms<F>();
    return open.empty() ? nullptr : open.front();
}

// The smallest rectangle (logical pixels) holding every pixel that differs between two images
// of equal size; empty when they are equal.
QRect differenceBounds(const QImage& before, const QImage& after);

} // namespace testsupport
