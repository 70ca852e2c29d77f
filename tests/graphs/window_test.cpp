// The graph windows as windows: their layout, repeated activations drawing over the old chart,
// closing and showing again, and the counters left alone.

#include "graphwindowtest.h"
#include "forms/form.h"
#include "ui/fonts.h"
#include "ui/qtforms.h"
#include "ui/twips.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

namespace graphs::test {
namespace {

class ChartWindowTest : public GraphWindowTest, public ::testing::WithParamInterface<const Chart*> {};

// Counters only become smaller when the initialize button clears them while the window stays
// open; the next activation draws over the old chart without clearing it.
TEST_P(ChartWindowTest, SecondActivationWithLowerCountersLeavesTheOldBoxAbove)
{
    const Chart& chart = *GetParam();
    constexpr int k = 6; // the bar from 9 to 10
    dosu[k] = 20;
    GraphWindow* form = open(chart);
    dosu[k] = 5;
    activateAgain(form);

    const ui::PictureArea& p = *chart.picture(form);
    EXPECT_EQ(inkAt(p, {9.5, 32.5}), Ink::Bar) << "new box";
    EXPECT_EQ(inkAt(p, {9.65, 22.5}), Ink::Bar) << "old box above the new one";
    EXPECT_EQ(inkAt(p, {9.65, 12.5}), Ink::Blank) << "above the old box";
    // The grid comes before the bars, so the second drawing lays its dashes over the old box
    // and the new box covers them again only up to its own top.
    EXPECT_EQ(inkAt(p, {9.15, 20}), Ink::Line) << "dash over the old box";
    EXPECT_EQ(inkAt(p, {9.15, 30}), Ink::Bar) << "dash under the new box";
}

TEST_P(ChartWindowTest, ActivationWithUnchangedCountersLooksAsBefore)
{
    const Chart& chart = *GetParam();
    for (int k = 0; k < rw::kCounterCount; ++k)
        dosu[k] = float((k * 7) % 12);
    GraphWindow* form = open(chart);
    const QImage first = chart.picture(form)->image().copy();

    activateAgain(form);
    EXPECT_EQ(testsupport::differenceBounds(first, chart.picture(form)->image()), QRect());
}

// Unload destroys the window and its picture: the next Show starts from a blank picture.
TEST_P(ChartWindowTest, CloseAndShowAgainStartsBlank)
{
    const Chart& chart = *GetParam();
    forms::DefaultInstance<GraphWindow> instance(runtime, [&] { return std::unique_ptr<GraphWindow>(chart.create(runtime, dosu, [] { return 0; })); });
    constexpr int k = 4; // the bar from 7 to 8
    dosu[k] = 20;
    GraphWindow& first = instance.Show();
    ASSERT_EQ(inkAt(*chart.picture(&first), {7.65, 22.5}), Ink::Bar);

    chart.clickClose(&first);
    flushDeletes();
    ASSERT_EQ(instance.get(), nullptr);

    dosu[k] = 5;
    GraphWindow& second = instance.Show();
    const ui::PictureArea& p = *chart.picture(&second);
    EXPECT_EQ(inkAt(p, {7.5, 32.5}), Ink::Bar);
    EXPECT_EQ(inkAt(p, {7.65, 22.5}), Ink::Blank) << "the old box is gone";
}

TEST_P(ChartWindowTest, OpeningActivatingAndClosingLeaveTheCountersAlone)
{
    const Chart& chart = *GetParam();
    for (int k = 0; k < rw::kCounterCount; ++k)
        dosu[k] = float(k % 9);
    const Counters before = dosu;

    forms::DefaultInstance<GraphWindow> instance(runtime, [&] { return std::unique_ptr<GraphWindow>(chart.create(runtime, dosu, [] { return 0; })); });
    GraphWindow& form = instance.Show();
    activateAgain(&form);
    chart.clickClose(&form);
    flushDeletes();

    EXPECT_EQ(dosu, before);
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartWindowTest, ::testing::Values(&kLinear, &kPlanar),
                         [](const auto& row) { return std::string(row.param->name); });

// The window manager's close does what the close button does.
TEST_F(GraphWindowTest, WindowManagerCloseUnloads)
{
    forms::DefaultInstance<graphs::Form2> instance(
        runtime, [&] { return std::make_unique<graphs::Form2>(runtime, dosu, [] { return 0; }); });
    testsupport::closeFromWindowManager(*ui::widget(instance.Show().window()));
    flushDeletes();
    EXPECT_EQ(instance.get(), nullptr);
}

struct Layout {
    const char* name;
    std::function<GraphWindow*(forms::Runtime&, std::span<const float, rw::kCounterCount>)> create;
    QString caption;
    ui::TwipsRect inner;
    double scaleWidth;
    bool pictureFirst; // in the tab order, so it holds the focus when the window opens
    double buttonPoints; // 0: the default font
};

class LayoutTest : public GraphWindowTest, public ::testing::WithParamInterface<Layout> {};

// The widget that the Tab key moves the focus to from w.
QWidget* nextTabStop(QWidget* w)
{
    for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
            return next;
    return w;
}

void expectControls(const GraphWindow& graph, const Layout& layout)
{
    const QWidget& form = *ui::widget(graph.window());
    auto* picture = ui::widget<ui::PictureArea>(graph.Picture1);
    auto* close = ui::widget<QPushButton>(graph.Command1);
    EXPECT_EQ(form.geometry(), ui::toPixels(layout.inner));
    EXPECT_EQ(form.windowTitle(), layout.caption);
    EXPECT_EQ(picture->geometry(), ui::toPixels({120, 600, 7335, 5655}));
    EXPECT_EQ(picture->scaleWidth(), layout.scaleWidth);
    EXPECT_EQ(picture->scaleHeight(), 37);
    EXPECT_EQ(close->geometry(), ui::toPixels({6600, 0, 975, 375}));
    EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    if (layout.buttonPoints > 0) {
        EXPECT_EQ(close->font().pointSizeF(), layout.buttonPoints);
        EXPECT_EQ(close->font().family(), ui::layoutFont(layout.buttonPoints).family());
    } else {
        EXPECT_EQ(close->font(), QApplication::font(close));
    }
    QWidget* first = layout.pictureFirst ? static_cast<QWidget*>(picture) : close;
    QWidget* second = layout.pictureFirst ? static_cast<QWidget*>(close) : picture;
    EXPECT_EQ(form.focusWidget(), first);
    EXPECT_EQ(nextTabStop(first), second);
    EXPECT_EQ(nextTabStop(second), first);
}

TEST_P(LayoutTest, PlacesAndSizes)
{
    const Layout& layout = GetParam();
    const std::unique_ptr<GraphWindow> form(layout.create(runtime, dosu));
    form->Show();
    expectControls(*form, layout);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutTest,
    ::testing::Values(
        Layout{"Form2", [](forms::Runtime& r, auto d) -> GraphWindow* { return new graphs::Form2(r, d, [] { return 0; }); }, QStringLiteral("ｘ座標の度数分布"),
               {3855, 2610, 7605, 6465}, 37, true, 0},
        Layout{"Form3", [](forms::Runtime& r, auto d) -> GraphWindow* { return new graphs::Form3(r, d, [] { return 0; }); }, QStringLiteral("原点からの距離の度数分布"),
               {3855, 2610, 7605, 6435}, 21, false, 9.75}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace graphs::test
