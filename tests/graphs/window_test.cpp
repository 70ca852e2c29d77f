// The graph windows as windows: their layout, repeated activations drawing over the old chart,
// closing and showing again, and the counters left alone.

#include "graphwindowtest.h"
#include "ui/defaultinstance.h"
#include "ui/fonts.h"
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
    ui::FormWindow* form = open(chart);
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
    ui::FormWindow* form = open(chart);
    const QImage first = chart.picture(form)->image().copy();

    activateAgain(form);
    EXPECT_EQ(testsupport::differenceBounds(first, chart.picture(form)->image()), QRect());
}

// Unload destroys the window and its picture: the next Show starts from a blank picture.
TEST_P(ChartWindowTest, CloseAndShowAgainStartsBlank)
{
    const Chart& chart = *GetParam();
    ui::DefaultInstance<ui::FormWindow> instance([&] { return chart.create(dosu, [] { return 0; }); });
    constexpr int k = 4; // the bar from 7 to 8
    dosu[k] = 20;
    ui::FormWindow& first = instance.Show();
    ASSERT_EQ(inkAt(*chart.picture(&first), {7.65, 22.5}), Ink::Bar);

    chart.clickClose(&first);
    flushDeletes();
    ASSERT_EQ(instance.get(), nullptr);

    dosu[k] = 5;
    ui::FormWindow& second = instance.Show();
    const ui::PictureArea& p = *chart.picture(&second);
    EXPECT_EQ(inkAt(p, {7.5, 32.5}), Ink::Bar);
    EXPECT_EQ(inkAt(p, {7.65, 22.5}), Ink::Blank) << "the old box is gone";
    delete &second;
}

TEST_P(ChartWindowTest, OpeningActivatingAndClosingLeaveTheCountersAlone)
{
    const Chart& chart = *GetParam();
    for (int k = 0; k < rw::kCounterCount; ++k)
        dosu[k] = float(k % 9);
    const Counters before = dosu;

    ui::DefaultInstance<ui::FormWindow> instance([&] { return chart.create(dosu, [] { return 0; }); });
    ui::FormWindow& form = instance.Show();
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
    ui::DefaultInstance<graphs::Form2> instance([&] { return new graphs::Form2(dosu, [] { return 0; }); });
    testsupport::closeFromWindowManager(instance.Show());
    flushDeletes();
    EXPECT_EQ(instance.get(), nullptr);
}

struct Layout {
    const char* name;
    std::function<ui::FormWindow*(std::span<const float, rw::kCounterCount>)> create;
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

template <class Form>
void expectControls(const Form& form, const Layout& layout)
{
    EXPECT_EQ(form.geometry(), ui::toPixels(layout.inner));
    EXPECT_EQ(form.windowTitle(), layout.caption);
    EXPECT_EQ(form.Picture1->geometry(), ui::toPixels({120, 600, 7335, 5655}));
    EXPECT_EQ(form.Picture1->scaleWidth(), layout.scaleWidth);
    EXPECT_EQ(form.Picture1->scaleHeight(), 37);
    EXPECT_EQ(form.Command1->geometry(), ui::toPixels({6600, 0, 975, 375}));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("閉じる"));
    if (layout.buttonPoints > 0) {
        EXPECT_EQ(form.Command1->font().pointSizeF(), layout.buttonPoints);
        EXPECT_EQ(form.Command1->font().family(), ui::layoutFont(layout.buttonPoints).family());
    } else {
        EXPECT_EQ(form.Command1->font(), QApplication::font(form.Command1));
    }
    QWidget* first = layout.pictureFirst ? static_cast<QWidget*>(form.Picture1) : form.Command1;
    QWidget* second = layout.pictureFirst ? static_cast<QWidget*>(form.Command1) : form.Picture1;
    EXPECT_EQ(form.focusWidget(), first);
    EXPECT_EQ(nextTabStop(first), second);
    EXPECT_EQ(nextTabStop(second), first);
}

TEST_P(LayoutTest, PlacesAndSizes)
{
    const Layout& layout = GetParam();
    ui::FormWindow* form = layout.create(dosu);
    form->Show();
    if (auto* f2 = qobject_cast<graphs::Form2*>(form))
        expectControls(*f2, layout);
    else
        expectControls(*qobject_cast<graphs::Form3*>(form), layout);
    delete form;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutTest,
    ::testing::Values(
        Layout{"Form2", [](auto d) { return new graphs::Form2(d, [] { return 0; }); }, QStringLiteral("ｘ座標の度数分布"),
               {3855, 2610, 7605, 6465}, 37, true, 0},
        Layout{"Form3", [](auto d) { return new graphs::Form3(d, [] { return 0; }); }, QStringLiteral("原点からの距離の度数分布"),
               {3855, 2610, 7605, 6435}, 21, false, 9.75}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace graphs::test
