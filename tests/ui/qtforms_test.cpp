// The forms controls on Qt widgets that a window's keyboard reaches on its own: the number box
// (typed, stepped, set by the program) and a second group of option buttons, which the arrow keys
// keep apart from the first.

#include "ui/qtforms.h"

#include "tests/support/testsupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Events : forms::WindowEvents {};

class QtForms : public testing::Test {
protected:
    QtForms() : window(runtime.newWindow("W", "W", {0, 0, 6000, 3000}, events))
    {
        runtime.setMainWindow(window.get());
        number = &window->addNumberBox("N", {120, 120, 1200, 480}, 1, 1000);
        planar = &window->addOption("Planar", {120, 720, 1500, 420}, "平面");
        linear = &window->addOption("Linear", {1800, 720, 1500, 420}, "直線");
        edged = &window->addOption("Edged", {120, 1260, 1500, 420}, "端あり", 1);
        open = &window->addOption("Open", {1800, 1260, 1500, 420}, "端なし", 1);
        number->onChanged([this](int n) { changes.push_back(n); });
        for (forms::OptionButton* option : {planar, linear, edged, open})
            option->onChosen([this, option] { chosen.push_back(option->Name()); });
        planar->setValue(true);
        edged->setValue(true);
        window->Show();
        EXPECT_TRUE(testsupport::waitUntil([&] { return ui::widget(*window)->isActiveWindow(); }));
    }
    ~QtForms() override { runtime.setMainWindow(nullptr); }

    ui::QtRuntime runtime;
    Events events;
    std::unique_ptr<forms::Window> window;
    forms::NumberBox* number;
    forms::OptionButton* planar;
    forms::OptionButton* linear;
    forms::OptionButton* edged;
    forms::OptionButton* open;
    std::vector<int> changes;
    std::vector<std::string> chosen;
};

TEST_F(QtForms, ANumberBoxTellsEachNumberTypedOrSteppedWithinItsRangeAndNotThoseTheProgramSets)
{
    QWidget* box = ui::widget(*number);
    number->setValue(30);
    EXPECT_TRUE(changes.empty());
    number->SetFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return box->hasFocus(); }));
    // The focus given by the program selects the number: what is typed replaces it.
    QTest::keyClicks(box, "120");
    EXPECT_EQ(changes, (std::vector<int>{1, 12, 120}));
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(changes, (std::vector<int>{1, 12, 120, 121, 120, 119}));
    EXPECT_EQ(number->Value(), 119);
    // Past the most, nothing is taken.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "9");
    EXPECT_EQ(number->Value(), 119);
    number->setValue(5000);
    EXPECT_EQ(number->Value(), 1000) << "brought within its range";
    EXPECT_EQ(changes.size(), 6u);
}

TEST_F(QtForms, TheArrowKeysMoveWithinAGroupOfOptionsOnly)
{
    ui::widget(*edged)->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ui::widget(*edged)->hasFocus(); }));
    QTest::keyClick(ui::widget(*edged), Qt::Key_Right);
    EXPECT_TRUE(open->Value());
    EXPECT_FALSE(edged->Value());
    EXPECT_TRUE(planar->Value()) << "the other group keeps its choice";
    EXPECT_EQ(chosen, (std::vector<std::string>{"Open"}));
    // On the round mark: a radio button takes a press on its mark and its text only.
    QTest::mouseClick(ui::widget(*linear), Qt::LeftButton, {}, QPoint(8, ui::widget(*linear)->height() / 2));
    EXPECT_TRUE(linear->Value());
    EXPECT_FALSE(planar->Value());
    EXPECT_TRUE(open->Value());
    EXPECT_EQ(chosen, (std::vector<std::string>{"Open", "Linear"}));
}

} // namespace
