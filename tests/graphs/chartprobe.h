#pragma once

#include "engine/walkstate.h"
#include "graphs/form2.h"
#include "graphs/form3.h"
#include "tests/support/testsupport.h"
#include "ui/picturearea.h"
#include "ui/qtforms.h"

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>
#include <ostream>
#include <span>

namespace graphs::test {

using Counters = std::array<float, rw::kCounterCount>;

// What a pixel of the chart shows. The tests give the texts a colour of their own, so that
// black is only ever a line of the frame, ticks or grid.
enum class Ink { Blank, Line, Bar, Text };

inline void PrintTo(Ink ink, std::ostream* os)
{
    static constexpr const char* kNames[] = {"blank", "line", "bar", "text"};
    *os << kNames[static_cast<int>(ink)];
}

inline const QColor kTextColor{0, 160, 0};

// The logical pixel of the picture's image under a user point.
inline QPoint imagePixel(const ui::PictureArea& picture, QPointF user)
{
    return picture.toInnerPixel(user);
}

inline Ink inkOf(const ui::PictureArea& picture, QColor c)
{
    if (c.rgb() == picture.backColor().rgb())
        return Ink::Blank;
    if (c.rgb() == QColor(0, 0, 0).rgb())
        return Ink::Line;
    if (c.rgb() == QColor(0, 0, 255).rgb())
        return Ink::Bar;
    return Ink::Text;
}

inline Ink inkAt(const ui::PictureArea& picture, QPointF user)
{
    return inkOf(picture, testsupport::pixelAtUser(picture, user));
}

// How many pixels of each ink lie in a rectangle of user units.
struct InkCount {
    int blank = 0, line = 0, bar = 0, text = 0;
};

inline InkCount countInk(const ui::PictureArea& picture, QRectF user)
{
    const QImage& image = picture.image();
    const QSize size = image.deviceIndependentSize().toSize();
    const QPoint from = imagePixel(picture, user.topLeft());
    const QPoint to = imagePixel(picture, user.bottomRight());
    InkCount n;
    for (int y = std::max(0, from.y()); y <= std::min(size.height() - 1, to.y()); ++y)
        for (int x = std::max(0, from.x()); x <= std::min(size.width() - 1, to.x()); ++x)
            switch (inkOf(picture, testsupport::pixel(image, {x, y}))) {
            case Ink::Blank: ++n.blank; break;
            case Ink::Line: ++n.line; break;
            case Ink::Bar: ++n.bar; break;
            case Ink::Text: ++n.text; break;
            }
    return n;
}

// The two charts, for tests that hold for both.
struct Chart {
    const char* name;
    int bars; // counters shown, from dosu(0)
    // A new window over the counters and the number of trials they stand for, texts in
    // kTextColor; not shown yet.
    std::function<GraphWindow*(forms::Runtime&, std::span<const float, rw::kCounterCount>, std::function<int()>)> create;
    std::function<ui::PictureArea*(GraphWindow*)> picture;
    // The user presses the window's close button.
    std::function<void(GraphWindow*)> clickClose;
};

template <class Form>
Chart chartOf(const char* name, int bars)
{
    return Chart{name, bars,
                 [](forms::Runtime& runtime, std::span<const float, rw::kCounterCount> dosu,
                    std::function<int()> trials) -> GraphWindow* {
                     auto* form = new Form(runtime, dosu, std::move(trials));
                     ui::widget<ui::PictureArea>(form->Picture1)->setForeColor(kTextColor);
                     return form;
                 },
                 [](GraphWindow* form) { return ui::widget<ui::PictureArea>(form->Picture1); },
                 [](GraphWindow* form) { form->Command1->click(); }};
}

inline const Chart kLinear = chartOf<graphs::Form2>("Linear", 31);
inline const Chart kPlanar = chartOf<graphs::Form3>("Planar", 15);

} // namespace graphs::test
