// The rules of the windows that every platform obeys (forms/desk.h), here on the recording
// runtime: option groups, the focus handed on in tab order, activation and the stacking order,
// and what an open question shuts out.

#include "forms/desk.h"
#include "tests/forms/fakes/recordingforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace forms::recording;

// A window with three buttons, two options and a picture, that counts its activations.
struct Counted : forms::WindowEvents {
    // The window is built through the runtime, so it registers with the desk, and `*this` receives
    // its events.
    Counted(Runtime& runtime, const char* name) : window(runtime.newWindow(name, name, {0, 0, 3000, 3000}, *this))
    {
        forms::Window& w = *window;
        a = &w.addButton("A", {}, "A");
        b = &w.addButton("B", {}, "B");
        c = &w.addButton("C", {}, "C");
        one = &w.addOption("One", {}, "1");
        two = &w.addOption("Two", {}, "2");
        picture = &w.addPicture("P", {});
        // Tab order differs from creation order: the options sit between A and B, and the picture
        // is left out.
        forms::Control* const order[] = {a, one, two, b, c};
        w.setTabOrder(order);
    }
    void Form_Activate() override
    {
        ++activations;
        // The hook lets a test act from inside an activation.
        if (onActivate)
            onActivate();
    }
    // The cast to the recording window gives access to `click` and `activate`; it throws for any
    // other window type.
    Window& fake() const { return dynamic_cast<Window&>(*window); }

    std::unique_ptr<forms::Window> window;
    forms::CommandButton* a;
    forms::CommandButton* b;
    forms::CommandButton* c;
    forms::OptionButton* one;
    forms::OptionButton* two;
    forms::Picture* picture;
    int activations = 0;
    std::function<void()> onActivate;
};

class DeskTest : public testing::Test {
protected:
    DeskTest()
    {
        // The main window is shown once here, so `main.activations` starts at 1.
        runtime.setMainWindow(main.window.get());
        main.window->Show();
    }
    forms::Desk& desk() { return runtime.desk(); }

    // The runtime is declared before both windows because they hold a reference to it, and they
    // are destroyed first, leaving its desk before it goes.
    Runtime runtime;
    Counted main{runtime, "Main"};
    Counted other{runtime, "Other"};
};

TEST_F(DeskTest, ChoosingAnOptionDeselectsTheOthersOfItsWindowOnly)
{
    // The other window's choice shows that an option group belongs to one window.
    other.one->setValue(true);
    main.one->setValue(true);
    main.fake().get<Option>("Two").click();
    EXPECT_FALSE(main.one->Value());
    EXPECT_TRUE(main.two->Value());
    EXPECT_TRUE(other.one->Value()) << "another window's group is its own";

    // An unusable option is inert to the user, and the program may still choose it.
    main.one->setEnabled(false);
    main.fake().get<Option>("One").click();
    EXPECT_TRUE(main.two->Value());
    main.one->setValue(true);
    EXPECT_TRUE(main.one->Value());
    EXPECT_FALSE(main.two->Value());
}

TEST_F(DeskTest, AWindowsSecondGroupOfOptionsIsApartFromItsFirst)
{
    // Group 1 is apart from the options added without a group.
    forms::OptionButton& near = main.window->addOption("Near", {}, "near", 1);
    forms::OptionButton& far = main.window->addOption("Far", {}, "far", 1);
    main.one->setValue(true);
    near.setValue(true);
    main.fake().get<Option>("Far").click();
    EXPECT_TRUE(far.Value());
    EXPECT_FALSE(near.Value());
    EXPECT_TRUE(main.one->Value()) << "the first group keeps its choice";
    main.fake().get<Option>("Two").click();
    EXPECT_TRUE(main.two->Value());
    EXPECT_FALSE(main.one->Value());
    EXPECT_TRUE(far.Value()) << "the second group keeps its choice";
}

TEST_F(DeskTest, TheFocusGoesOnInTabOrderPastWhatCannotTakeIt)
{
    struct Case {
        const char* leaving;
        std::function<void(Counted&)> before;
        const char* expected; // nullptr: no control keeps the focus
    };
    // Each case disables the control named in `leaving` while it has the focus. From A the next in
    // tab order is One, or Two or B when those cannot take the focus. From C the focus wraps to A,
    // or on to B when A, One and Two are disabled. When all but A are disabled, nothing keeps the
    // focus.
    const Case cases[] = {
        {"A", [](Counted&) {}, "One"},
        {"A", [](Counted& w) { w.one->setEnabled(false); }, "Two"},
        {"A", [](Counted& w) { w.one->setVisible(false), w.two->setEnabled(false); }, "B"},
        {"C", [](Counted&) {}, "A"}, // from the last to the first again
        {"C", [](Counted& w) { w.a->setEnabled(false), w.one->setEnabled(false), w.two->setEnabled(false); }, "B"},
        {"A",
         [](Counted& w) {
             for (forms::Control* c : {static_cast<forms::Control*>(w.b), static_cast<forms::Control*>(w.c),
                                       static_cast<forms::Control*>(w.one), static_cast<forms::Control*>(w.two)})
                 c->setEnabled(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A fresh runtime and window per case keep one case's disabling out of the next.
        Runtime fresh;
        Counted w(fresh, "W");
        w.window->Show();
        c.before(w);
        auto& leaving = *w.fake().find(c.leaving);
        leaving.SetFocus();
        // Disabling the focused control is what hands the focus on.
        leaving.setEnabled(false);
        forms::Control* now = fresh.desk().focusOf(*w.window);
        EXPECT_EQ(now ? now->Name() : "none", c.expected ? c.expected : "none") << "leaving " << c.leaving;
    }
}

TEST_F(DeskTest, OnlyTheFocusedControlHandsOnAndAnInactiveWindowStaysWhereItIs)
{
    main.b->SetFocus();
    // A is not focused, so disabling it leaves the focus on B.
    main.a->setEnabled(false);
    EXPECT_EQ(desk().focusOf(*main.window), main.b) << "a control without the focus takes nothing with it";

    other.window->Show();
    ASSERT_EQ(desk().active(), other.window.get());
    const int mainActivations = main.activations;
    // The inactive main window hands its focus from B to C, but it neither comes to the front nor
    // gets an activation.
    main.b->setEnabled(false);
    main.b->setEnabled(true);
    EXPECT_EQ(desk().focusOf(*main.window), main.c) << "the main window keeps its focus for its return";
    EXPECT_EQ(desk().active(), other.window.get()) << "handing the focus on never activates";
    EXPECT_TRUE(desk().onTop(*other.window)) << "nor raises";
    EXPECT_EQ(main.activations, mainActivations);
}

TEST_F(DeskTest, ActivationRunsFormActivateOnlyAfterAnotherWindowAndRaises)
{
    EXPECT_EQ(main.activations, 1) << "the first Show";
    // Showing or activating the window that is already active runs no `Form_Activate`.
    main.window->Show();
    main.fake().activate();
    EXPECT_EQ(main.activations, 1) << "already the active window";

    other.window->Show();
    EXPECT_EQ(other.activations, 1);
    EXPECT_TRUE(desk().onTop(*other.window));
    main.fake().activate();
    EXPECT_EQ(main.activations, 2);
    EXPECT_TRUE(desk().onTop(*main.window));
    ASSERT_EQ(desk().stackingOrder().size(), 2u);
    // After main is raised, `other` is first in `stackingOrder()`, so the list starts from the
    // bottom.
    EXPECT_EQ(desk().stackingOrder()[0], other.window.get());

    // A question in between is no other window: its answer brings no activation.
    runtime.MsgBox(*main.window, "?", forms::vbYesNo, "t", [](int) {});
    runtime.answer(forms::vbNo);
    main.fake().activate();
    EXPECT_EQ(main.activations, 2);
}

TEST_F(DeskTest, UnloadGivesTheActivationBackToTheMainWindowOnce)
{
    other.window->Show();
    other.window->Unload();
    EXPECT_EQ(desk().active(), main.window.get());
    // One activation from the first `Show` and one when the unload gives the activation back.
    EXPECT_EQ(main.activations, 2);
    other.fake().activate();
    EXPECT_EQ(other.activations, 1) << "a window on its way out activates no more";
    EXPECT_FALSE(desk().onTop(*other.window));
}

TEST_F(DeskTest, AnActivationThatShowsAnotherWindowDoesNotReenter)
{
    other.window->Show();
    // The main window's activation opens the other window, whose activation shows the main
    // window again.
    main.onActivate = [&] { other.window->Show(); };
    other.onActivate = [&] { main.window->Show(); };
    main.fake().activate();
    EXPECT_EQ(main.activations, 2);
    EXPECT_EQ(other.activations, 2);
}

TEST_F(DeskTest, AnOpenQuestionShutsOutPressesAndActivation)
{
    int pressed = 0;
    main.a->onClick([&] { ++pressed; });
    // While the question is open, clicks, option choices and activation of another window are all
    // ignored.
    runtime.MsgBox(*main.window, "?", forms::vbYesNo, "t", [](int) {});
    EXPECT_FALSE(desk().acceptsInput());
    main.fake().get<Button>("A").click();
    main.fake().get<Option>("Two").click();
    other.fake().activate();
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(main.two->Value());
    EXPECT_EQ(other.activations, 0);
    EXPECT_EQ(desk().active(), main.window.get());

    runtime.answer(forms::vbNo);
    EXPECT_TRUE(desk().acceptsInput());
    main.fake().get<Button>("A").click();
    EXPECT_EQ(pressed, 1);
}

} // namespace
