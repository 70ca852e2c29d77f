#include "ui/formwindow.h"
#include "ui/keyboard.h"

#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// A window of the program with two push buttons, Enter sent to the first while it has the focus.
struct EnterCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool dialog;          // the buttons lie in a dialog whose default button is the second
    int firstClicks;      // how often the focused button is pressed
    int secondClicks;
};

void PrintTo(const EnterCase& row, std::ostream* os)
{
    *os << row.name;
}

const EnterCase kEnterCases[] = {
    {"ReturnPressesTheFocusedButton", Qt::Key_Return, Qt::NoModifier, false, false, 1, 0},
    {"KeypadEnterPressesTheFocusedButton", Qt::Key_Enter, Qt::KeypadModifier, false, false, 1, 0},
    {"HeldReturnPressesNothingMore", Qt::Key_Return, Qt::NoModifier, true, false, 0, 0},
    {"ReturnWithControlIsNotAPress", Qt::Key_Return, Qt::ControlModifier, false, false, 0, 0},
    {"OtherKeysAreLeftAlone", Qt::Key_A, Qt::NoModifier, false, false, 0, 0},
    // A dialog's own rule: Enter presses its default button, not the focused one.
    {"ADialogKeepsItsOwnEnter", Qt::Key_Return, Qt::NoModifier, false, true, 0, 1},
};

class EnterOnPushButton : public testing::TestWithParam<EnterCase> {
protected:
    static void SetUpTestSuite() { s_filter = new ui::EnterPressesButtons(*QCoreApplication::instance()); }
    static void TearDownTestSuite()
    {
        delete s_filter;
        s_filter = nullptr;
    }
    static inline ui::EnterPressesButtons* s_filter = nullptr;
};

TEST_P(EnterOnPushButton, PressesAsSpaceDoes)
{
    const EnterCase& c = GetParam();
    std::unique_ptr<QWidget> window;
    if (c.dialog)
        window = std::make_unique<QDialog>();
    else
        window = std::make_unique<ui::FormWindow>(QStringLiteral("form"), ui::TwipsRect{1500, 1500, 3000, 1500});
    auto* first = new QPushButton(QStringLiteral("first"), window.get());
    auto* second = new QPushButton(QStringLiteral("second"), window.get());
    first->setGeometry(10, 10, 80, 25);
    second->setGeometry(100, 10, 80, 25);
    if (c.dialog) {
        first->setAutoDefault(false); // in a dialog, a focused auto-default button would take Enter itself
        second->setDefault(true);
    }
    int firstClicks = 0;
    int secondClicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++firstClicks; });
    QObject::connect(second, &QPushButton::clicked, [&] { ++secondClicks; });
    ASSERT_TRUE(testsupport::showAndActivate(*window));
    first->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->hasFocus(); }));

    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
    QApplication::sendEvent(first, &press);
    QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString(), c.autoRepeat);
    QApplication::sendEvent(first, &release);
    // A press shows the button pushed down and clicks once it comes up again (animateClick()), or
    // clicks at once. So when both buttons are up, every press has clicked; whatever the
    // key events posted is delivered before the marker posted after them.
    const int expected = c.firstClicks + c.secondClicks;
    bool markerDelivered = false;
    QMetaObject::invokeMethod(window.get(), [&] { markerDelivered = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return markerDelivered && !first->isDown() && !second->isDown() && firstClicks + secondClicks >= expected;
    }, 30000));
    EXPECT_EQ(firstClicks, c.firstClicks);
    EXPECT_EQ(secondClicks, c.secondClicks);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterOnPushButton, testing::ValuesIn(kEnterCases), testsupport::CaseName());

} // namespace
