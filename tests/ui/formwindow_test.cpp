/*
 * Exercises ui::FormWindow through RecordingForm, a subclass that counts Form_Activate and
 * window-manager close calls and can run a test's hook from each. The Activation fixture registers
 * a main window with setMainForm and keeps a second window that destroys itself on Unload. It
 * settles events after each step, so the platform's later activations can be told apart from those
 * that Show and Unload fire at once. Other tests check the fixed twips geometry, the accessible
 * children, afterFirstPaint, and that activation never re-enters itself.
 */
#include "ui/formwindow.h"

#include "tests/support/testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class RecordingForm : public ui::FormWindow {
public:
    // The default inner area in twips, given as left, top, width and height.
    explicit RecordingForm(const QString& caption, const ui::TwipsRect& inner = {3855, 2610, 7605, 6465})
        : FormWindow(caption, inner)
    {
    }

    int activations = 0;
    int windowManagerCloses = 0;
    bool lastCloseSpontaneous = false;
    // Run after the count is raised, so a hook sees its own call already counted.
    std::function<void()> onActivate;
    std::function<void()> onWindowManagerClose;

protected:
    void Form_Activate() override
    {
        ++activations;
        if (onActivate)
            onActivate();
    }
    void windowManagerClose() override
    {
        ++windowManagerCloses;
        if (onWindowManagerClose)
            onWindowManagerClose();
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Recorded before forwarding, so the base class still decides what the close does.
        lastCloseSpontaneous = event->spontaneous();
        FormWindow::closeEvent(event);
    }
};

// The main window and a second window of the program (a graph or help window), which unloads
// itself; the platform's asynchronous activations are let through after each step.
class Activation : public testing::Test {
protected:
    Activation()
    {
        // Registered before the second window exists, so the second window's activations always
        // have this one to fall back to.
        main = std::make_unique<RecordingForm>(QStringLiteral(" ランダムウォーク"), ui::TwipsRect{2910, 1485, 9630, 9345});
        ui::FormWindow::setMainForm(main.get());
        // Held by QPointer because Unload destroys it. The pointer then reads null, and the delete
        // in the destructor does nothing.
        second = new RecordingForm(QStringLiteral("graph"));
    }
    ~Activation() override
    {
        delete second.data();
        // Cleared after the second window is gone and before main is destroyed along with the
        // fixture's members.
        ui::FormWindow::setMainForm(nullptr);
    }

    void showBoth()
    {
        main->Show();
        // Settling after each Show lets the platform's activation arrive before the next window is
        // shown.
        testsupport::settle();
        second->Show();
        testsupport::settle();
    }

    std::unique_ptr<RecordingForm> main;
    QPointer<RecordingForm> second;
};

TEST(FormWindow, InnerAreaPlacedAndFixedWithoutTitleBarButtons)
{
    RecordingForm form(QStringLiteral(" ランダムウォーク"), {2910, 1485, 9630, 9345});
    // Each twips value is divided by 15: 2910 gives 194, 1485 gives 99, 9630 gives 642 and 9345
    // gives 623. The minimum and maximum equal this size, so the window cannot be resized.
    EXPECT_EQ(form.geometry(), QRect(194, 99, 642, 623));
    EXPECT_EQ(form.minimumSize(), QSize(642, 623));
    EXPECT_EQ(form.maximumSize(), QSize(642, 623));
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" ランダムウォーク"));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << hint;
    form.Show();
    testsupport::settle();
    // The geometry is still the same after the show, once the window system has had its turn.
    EXPECT_EQ(form.geometry(), QRect(194, 99, 642, 623));
}

// A control the window never shows (a hidden button whose usable flag still changes) is no
// button a screen reader may offer; a control shown later is there again.
TEST(FormWindow, ScreenReadersFindOnlyTheControlsItShows)
{
    RecordingForm form(QStringLiteral("form"));
    auto* shownButton = new QPushButton(QStringLiteral("実験開始"), &form);
    auto* hiddenButton = new QPushButton(QStringLiteral("実験開始"), &form);
    hiddenButton->setVisible(false);
    auto* label = new QLabel(QStringLiteral("0"), &form);
    form.Show();
    testsupport::settle();
    // Enabled after the show, so a change of the usable flag while the button is hidden must not
    // bring it back.
    hiddenButton->setEnabled(true);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    const auto children = [window] {
        QList<QObject*> objects;
        for (int i = 0; i < window->childCount(); ++i) {
            objects.append(window->child(i)->object());
            // Each child must find itself again by index and must point back to the window as its
            // parent.
            EXPECT_EQ(window->indexOfChild(window->child(i)), i);
            EXPECT_EQ(window->child(i)->parent(), window);
        }
        return objects;
    };
    EXPECT_EQ(children(), (QList<QObject*>{shownButton, label}));
    EXPECT_EQ(window->indexOfChild(QAccessible::queryAccessibleInterface(hiddenButton)), -1);
    // There is nothing past the two shown children.
    EXPECT_EQ(window->child(2), nullptr);

    // Otherwise the window is what Qt makes of any top-level widget.
    QWidget plain(nullptr, Qt::Window);
    EXPECT_EQ(window->role(), QAccessible::queryAccessibleInterface(&plain)->role());
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("form"));

    hiddenButton->setVisible(true);
    // The button that is shown again takes its place in creation order, between the other two.
    EXPECT_EQ(children(), (QList<QObject*>{shownButton, hiddenButton, label}));
}

TEST(FormWindow, AfterFirstPaintRunsOnceWhenThePaintIsDone)
{
    class CountingWindow : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    CountingWindow window;
    window.resize(100, 80);
    std::vector<int> paintsSeen;
    ui::afterFirstPaint(window, [&] { paintsSeen.push_back(window.paints); });
    QCoreApplication::processEvents();
    // Events were processed while the window was hidden, and nothing ran.
    EXPECT_TRUE(paintsSeen.empty()) << "ran before the window was shown";

    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !paintsSeen.empty(); }, 30000));
    // At least one paint was done before the callback ran.
    EXPECT_GE(paintsSeen.front(), 1);
    window.repaint();
    testsupport::settle();
    // A later repaint adds no second call.
    EXPECT_EQ(paintsSeen.size(), 1u);
}

TEST_F(Activation, FirstShowFiresOnceAtOnce)
{
    main->Show();
    // Show fires Form_Activate synchronously. The check after settling proves the platform's
    // activation is not counted a second time.
    EXPECT_EQ(main->activations, 1); // before the platform's activation arrives
    testsupport::settle();
    EXPECT_EQ(main->activations, 1);
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    main->Show(); // already the active one
    testsupport::settle();
    EXPECT_EQ(main->activations, 1);
}

TEST_F(Activation, UnloadOfSecondWindowFiresMainAgain)
{
    showBoth();
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(main->activations, 1);
    second->Unload();
    // Unload activates main at once, before any event is processed.
    EXPECT_EQ(main->activations, 2);
    testsupport::settle();
    EXPECT_EQ(main->activations, 2);
    EXPECT_TRUE(second.isNull()); // destroyed; the next Show would create a blank one
    // After the unload, main is the window recorded as last activated.
    EXPECT_EQ(ui::FormWindow::lastActivated(), main.get());
}

// The platform's activation of a window that is already unloading arrives too late to count.
TEST_F(Activation, UnloadBeforeThePlatformActivatesFiresOnlyMain)
{
    main->Show();
    testsupport::settle();
    second->Show();
    second->Unload();
    testsupport::settle();
    // One activation comes from main's own show and one from the second window's unload.
    EXPECT_EQ(main->activations, 2);
    EXPECT_EQ(ui::FormWindow::lastActivated(), main.get());
    EXPECT_EQ(QApplication::activeWindow(), main.get());
}

TEST_F(Activation, EachSwitchBetweenProgramWindowsFires)
{
    showBoth();
    ASSERT_TRUE(testsupport::activate(*main));
    EXPECT_EQ(main->activations, 2);
    // Every switch counts: after the three switches, main has 3 activations and second has 2.
    ASSERT_TRUE(testsupport::activate(*second));
    EXPECT_EQ(second->activations, 2);
    ASSERT_TRUE(testsupport::activate(*main));
    EXPECT_EQ(main->activations, 3);
    EXPECT_EQ(second->activations, 2);
}

TEST_F(Activation, ShowOfAnOpenWindowActivatesItAgain)
{
    showBoth();
    ASSERT_TRUE(testsupport::activate(*main));
    second->Show();
    // Counted at once by Show itself, not by the later platform activation.
    EXPECT_EQ(second->activations, 2);
    testsupport::settle();
    EXPECT_EQ(second->activations, 2);
    EXPECT_EQ(QApplication::activeWindow(), second.data());
}

struct ForeignWindowCase {
    const char* name;
    // A factory, so each run gets its own fresh window to show and hide.
    std::function<std::unique_ptr<QWidget>()> make;
};

class ReturnFromForeignWindow : public Activation, public testing::WithParamInterface<ForeignWindowCase> {};

// Another program's window or the exit question's box is no window of the program: coming
// back from it is no activation.
TEST_P(ReturnFromForeignWindow, FiresNothing)
{
    main->Show();
    testsupport::settle();
    std::unique_ptr<QWidget> foreign = GetParam().make();
    ASSERT_TRUE(testsupport::showAndActivate(*foreign));
    foreign->hide();
    ASSERT_TRUE(testsupport::activate(*main));
    // Only the first Show counted. Reactivating main after the foreign window adds nothing.
    EXPECT_EQ(main->activations, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReturnFromForeignWindow,
    testing::Values(ForeignWindowCase{"MessageBox",
                                      [] {
                                          return std::make_unique<QMessageBox>(
                                              QMessageBox::Question, QStringLiteral("終了"), QStringLiteral("終了しますか？"),
                                              QMessageBox::Yes | QMessageBox::No);
                                      }},
                    ForeignWindowCase{"OtherProgram", [] { return std::make_unique<QWidget>(); }}),
    testsupport::CaseName());

TEST_F(Activation, WindowManagerCloseIsRoutedAndNeverLosesTheWindow)
{
    main->Show();
    testsupport::settle();
    testsupport::closeFromWindowManager(*main);
    testsupport::settle();
    // The test's close arrives as a spontaneous event, as one from the window manager would.
    EXPECT_TRUE(main->lastCloseSpontaneous);
    EXPECT_EQ(main->windowManagerCloses, 1);
    // The close was routed to windowManagerClose, and the main window is still shown.
    EXPECT_TRUE(main->isVisible());
}

TEST_F(Activation, WindowManagerCloseOfSecondWindowCanUnloadIt)
{
    showBoth();
    // The hook runs inside the window-manager close. Unloading from there destroys the window and
    // activates main.
    second->onWindowManagerClose = [this] { second->Unload(); };
    testsupport::closeFromWindowManager(*second);
    testsupport::settle();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(main->activations, 2);
    EXPECT_TRUE(main->isVisible());
}

// A Form_Activate never runs inside itself, even when the window it shows shows it again.
TEST_F(Activation, ActivationThatShowsAnotherWindowDoesNotReenter)
{
    int depth = 0;
    int maxDepth = 0;
    bool mainFirst = true;
    bool secondFirst = true;
    main->onActivate = [&] {
        maxDepth = std::max(maxDepth, ++depth);
        // std::exchange makes each hook act only on its first call.
        if (std::exchange(mainFirst, false))
            second->Show();
        --depth;
    };
    second->onActivate = [&] {
        if (std::exchange(secondFirst, false))
            main->Show();
    };
    main->Show();
    // The nested main->Show from second's hook neither re-enters main's Form_Activate nor counts
    // as another activation.
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(main->activations, 1);
    EXPECT_EQ(second->activations, 1);
    testsupport::settle();
    EXPECT_EQ(maxDepth, 1);
    // Once the platform's events have settled, the recorded last-activated window agrees with Qt's
    // active window.
    EXPECT_EQ(ui::FormWindow::lastActivated(), QApplication::activeWindow());
}

} // namespace
