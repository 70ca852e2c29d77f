// The main window at work: start-up state, trials driven tick by tick, activation, the walk
// field, and the buttons with cues and the exit question. Every button is pressed through its
// wiring (click()), so a handler that is not connected to its button fails here.

#include "appfixture.h"

#include "graphs/form2.h"
#include "graphs/form3.h"
#include "graphs/graphwindow.h"
#include "graphs/theoryoverlay.h"
#include "help/form4.h"
#include "ui/contextmenu.h"
#include "ui/picturearea.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <string>

namespace app::test {
namespace {

using testsupport::pixelAtUser;

// Reference colours for reading back pixels: the walk field's background is black and its axes,
// ticks and marks are drawn in white.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
// The sprite's coat colour; counting pixels of it inside the walk field tells whether any part of
// the sprite is drawn there.
const QColor kCoat(40, 90, 240);

// The five calls the recording sound control logs for one cue, in order: stop, close, set the file
// name, open and play. Two cues in a row are compared as the concatenation of two of these lists,
// ten entries in all.
QStringList cue(const char* file)
{
    return {"Stop", "Close", QStringLiteral("FileName ") + QLatin1String(file), "Open", "Sound"};
}

// The program's open windows of that class.
template <class Window>
int openWindows()
{
    // Cast to int so the count compares directly with the int fields of GraphCase and with
    // literals.
    return int(testsupport::openForms<Window>().size());
}

// The program's open window of that class, or nullptr.
template <class Window>
Window* openWindow()
{
    return testsupport::openForm<Window>();
}

// Where the sprite's top-left corner sits, in walk field pixels (inside the border).
QPoint spriteCorner(const Form1Widgets& c)
{
    // mapTo gives the corner in Picture1's widget coordinates, border included. Subtracting the
    // inner rectangle's top-left puts it in the same frame that toInnerPixel returns.
    return c.Picture2->mapTo(c.Picture1, QPoint(0, 0)) - c.Picture1->innerRect().topLeft();
}

// Fresh fixture state: planar option checked, the initialize, graph and stop buttons greyed,
// readouts at 0 and the average blank.
TEST_F(AppTest, StartsIdleInPlanarModeWithZeroReadoutsAndEmptyTable)
{
    const Form1Widgets c = controls();
    EXPECT_TRUE(c.Option1->isChecked());
    EXPECT_FALSE(c.Option2->isChecked());
    for (QWidget* greyed : {c.Command4, c.Command5, c.Command7})
        EXPECT_FALSE(greyed->isEnabled()) << greyed->objectName().toStdString();
    for (QWidget* usable : std::initializer_list<QWidget*>{c.Command3, c.Command6, c.Command8, c.Option1, c.Option2})
        EXPECT_TRUE(usable->isEnabled()) << usable->objectName().toStdString();
    for (ui::BorderedLabel* zero : {c.Label2, c.Label4, c.Label6, c.Label72})
        EXPECT_EQ(zero->text(), "0") << zero->objectName().toStdString();
    EXPECT_EQ(c.Label74->text(), "");
    // The result table has 51 trial columns, and each has an x, a y and a distance cell.
    for (int n = 1; n <= 51; ++n) {
        EXPECT_EQ(c.xz(n)->text(), "") << n;
        EXPECT_EQ(c.yz(n)->text(), "") << n;
        EXPECT_EQ(c.kr(n)->text(), "") << n;
    }
    EXPECT_FALSE(Timer1().isEnabled());
    EXPECT_FALSE(Timer2().isEnabled());
    // Timer1 (100 ms) moves the walker one stagger per tick. Timer2 (4000 ms) starts each trial.
    EXPECT_EQ(Timer1().interval(), 100);
    EXPECT_EQ(Timer2().interval(), 4000);
    // The sprite starts at user point (15, 15), the field's origin, where shown coordinates read
    // (0, 0).
    EXPECT_EQ(spriteCorner(c), c.Picture1->toInnerPixel({15, 15}));
}

TEST_F(AppTest, StartButtonLeavesOnlyTheStopButtonAndStartsTheTrialTimer)
{
    const Form1Widgets c = controls();
    c.Command6->click();
    for (QWidget* greyed : {c.Command3, c.Command4, c.Command5, c.Command6, c.Command8})
        EXPECT_FALSE(greyed->isEnabled()) << greyed->objectName().toStdString();
    EXPECT_TRUE(c.Command7->isEnabled());
    EXPECT_TRUE(Timer2().isEnabled());
    EXPECT_FALSE(Timer1().isEnabled()) << "the first trial waits for the first tick of Timer2";
    EXPECT_TRUE(c.Option2->isEnabled()) << "the mode can change until that tick";
    // The trial counter only advances on Timer2's first tick, so pressing start alone leaves it at
    // 0.
    EXPECT_EQ(c.Label72->text(), "0");
}

TEST_F(AppTest, HiddenButtonsNeverAppear)
{
    const Form1Widgets c = controls();
    EXPECT_FALSE(c.Command1->isVisible());
    EXPECT_FALSE(c.Command2->isVisible());
    // Run control makes Command1 usable in every trial tick; it stays hidden.
    startFirstTrial();
    // Lets pending events run so enabled states set during the tick are in place before they are
    // checked.
    testsupport::settle();
    EXPECT_TRUE(c.Command1->isEnabled());
    EXPECT_FALSE(c.Command1->isVisible());
    EXPECT_FALSE(c.Command2->isVisible());
}

TEST_F(AppTest, PlanarTrialFillsTheFirstColumnAndTheAverage)
{
    const Form1Widgets c = controls();
    startFirstTrial();
    EXPECT_EQ(c.Label72->text(), "1");
    EXPECT_TRUE(Timer1().isEnabled());
    EXPECT_FALSE(c.Option2->isEnabled()) << "the first tick locks the mode";

    // Twenty steps right (the last five against the edge at x = 30), then ten down.
    random.pushDirections(std::string(20, '1') + std::string(10, '4'));
    for (int n = 1; n <= 30; ++n)
        tick(Timer1());
    EXPECT_EQ(c.Label6->text(), "30");
    EXPECT_EQ(c.Label2->text(), "15");
    EXPECT_EQ(c.Label4->text(), "10");
    EXPECT_EQ(spriteCorner(c), c.Picture1->toInnerPixel({30, 25}));
    // Thirty staggers fill Label6, but the table cell stays empty until one more Timer1 tick.
    EXPECT_EQ(c.xz(1)->text(), "") << "recorded only on the tick after the 30th stagger";

    // This 31st tick records the trial and turns Timer1 off.
    tick(Timer1());
    EXPECT_FALSE(Timer1().isEnabled());
    EXPECT_EQ(c.xz(1)->text(), "15");
    EXPECT_EQ(c.yz(1)->text(), "10");
    // sqrt(15² + 10²) = sqrt(325) ≈ 18.03, which is shown with one decimal.
    EXPECT_EQ(c.kr(1)->text(), "18.0"); // sqrt(325)
    EXPECT_EQ(c.Label74->text(), "18.0");
    // The cell's accessible description carries the same value as its text.
    EXPECT_EQ(c.xz(1)->accessibleDescription(), "15");
    EXPECT_EQ(c.xz(2)->text(), "");
}

TEST_F(AppTest, SecondTrialAveragesOverBoth)
{
    const Form1Widgets c = controls();
    startFirstTrial();
    // Two steps right, then 14 steps with '2' and 14 with '4' that cancel: 30 staggers ending at
    // shown (2, 0), distance 2.0.
    walk(std::string(2, '1') + std::string(14, '2') + std::string(14, '4')); // ends at (2, 0)
    // A Timer2 tick starts the next trial: the counter becomes 2 and the readouts go back to the
    // origin.
    tick(Timer2());
    EXPECT_EQ(c.Label72->text(), "2");
    EXPECT_EQ(c.Label2->text(), "0") << "the next trial starts at the origin";
    // Fifteen right and fifteen left end at the origin.
    walk(std::string(15, '1') + std::string(15, '3')); // ends at the origin
    EXPECT_EQ(c.kr(1)->text(), "2.0");
    // A zero distance is shown without its leading zero.
    EXPECT_EQ(c.kr(2)->text(), ".0");
    // Average of 2.0 and 0 over two trials.
    EXPECT_EQ(c.Label74->text(), "1.0");
}

// The stop button during a trial: no further trial starts, but the one under way is recorded.
TEST_F(AppTest, StopButtonLetsTheTrialUnderWayFinish)
{
    const Form1Widgets c = controls();
    startFirstTrial();
    // Thirty right steps queued; the test only runs ten of them before stopping.
    random.pushDirections(std::string(30, '1'));
    for (int n = 0; n < 10; ++n)
        tick(Timer1());
    // Stop turns off Timer2, so no new trial begins, but Timer1 keeps going.
    c.Command7->click();
    EXPECT_FALSE(Timer2().isEnabled());
    EXPECT_TRUE(Timer1().isEnabled());
    for (QWidget* usable : std::initializer_list<QWidget*>{c.Command3, c.Command4, c.Command5, c.Command6, c.Command8})
        EXPECT_TRUE(usable->isEnabled()) << usable->objectName().toStdString();
    EXPECT_FALSE(c.Command7->isEnabled());

    // Ticks 11 to 31 are twenty more staggers plus the recording tick. The cap at shown x = 15
    // gives 15 again.
    for (int n = 10; n < 31; ++n)
        tick(Timer1());
    EXPECT_FALSE(Timer1().isEnabled());
    EXPECT_EQ(c.xz(1)->text(), "15");
}

TEST_F(AppTest, LinearTrialBeyondTheGridLeavesTheField)
{
    const Form1Widgets c = controls();
    // Linear mode must be chosen before the first trial tick locks the option buttons.
    c.Option2->click();
    startFirstTrial();
    EXPECT_FALSE(c.Option1->isEnabled());
    walk(std::string(30, '2')); // direction 2 moves right without a bound in linear mode
    EXPECT_EQ(c.Label2->text(), "30");
    EXPECT_EQ(c.Label4->text(), "0");
    EXPECT_EQ(c.xz(1)->text(), "30");
    EXPECT_EQ(c.yz(1)->text(), "0");
    EXPECT_EQ(c.kr(1)->text(), "30.0");
    // Shown x 30 is user x 45, far past the 36-unit-wide field.
    EXPECT_EQ(spriteCorner(c), c.Picture1->toInnerPixel({45, 15}));
    EXPECT_GT(spriteCorner(c).x(), c.Picture1->innerRect().width());
    testsupport::settle();
    // The whole widget rectangle, border included, is searched: no coat pixel may show once the
    // sprite lies wholly outside.
    EXPECT_EQ(testsupport::countPixels(testsupport::grab(*c.Picture1), c.Picture1->rect(), kCoat), 0);
}

TEST_F(AppTest, SpritePartlyBeyondTheFieldIsClippedAtItsInnerEdge)
{
    const Form1Widgets c = controls();
    c.Option2->click();
    startFirstTrial();
    // Eighteen right steps, then six pairs of '2' and '4', make thirty staggers in all. The walk
    // ends with the sprite straddling the inner edge.
    std::string directions(18, '2');
    for (int k = 0; k < 6; ++k)
        directions += "24";
    walk(directions); // x = 33, the sprite's box runs past the right inner edge
    testsupport::settle();
    const QImage field = testsupport::grab(*c.Picture1);
    const QRect inner = c.Picture1->innerRect();
    EXPECT_GT(testsupport::countPixels(field, inner, kCoat), 0);
    // The strip from the column just right of the inner area to the widget's right edge, full
    // height. The sprite must be clipped before it.
    const QRect border(inner.right() + 1, 0, c.Picture1->width() - inner.right() - 1, c.Picture1->height());
    EXPECT_EQ(testsupport::countPixels(field, border, kCoat), 0);
}

TEST_F(AppTest, WalkFieldShowsAxesTicksAndMarksOnBlack)
{
    const ui::PictureArea& field = *controls().Picture1;
    // pixelAtUser takes user coordinates. The x axis runs along user y = 20 and the y axis along
    // user x = 18, each checked against a black point two units off.
    EXPECT_EQ(pixelAtUser(field, {5, 20}), kWhite) << "x axis";
    EXPECT_EQ(pixelAtUser(field, {5, 18}), kBlack);
    EXPECT_EQ(pixelAtUser(field, {18, 3}), kWhite) << "y axis";
    EXPECT_EQ(pixelAtUser(field, {16, 3}), kBlack);
    EXPECT_EQ(pixelAtUser(field, {28, 21}), kWhite) << "tick below the x axis";
    EXPECT_EQ(pixelAtUser(field, {26, 21}), kBlack);
    EXPECT_EQ(pixelAtUser(field, {17.5, 10}), kWhite) << "tick left of the y axis";
    EXPECT_EQ(pixelAtUser(field, {17.5, 12}), kBlack);
    EXPECT_EQ(pixelAtUser(field, {30, 35}), kBlack) << "background";

    // The letters and marks: some light (anti-aliased) pixels just right of and below their corners.
    const auto markAt = [&](QPointF corner) {
        // A 2×2-unit box from the mark's corner. countOtherPixels counts the non-black pixels in
        // it, so any anti-aliased glyph pixel counts.
        const QRect box(field.toInnerPixel(corner), field.toInnerPixel(corner + QPointF(2, 2)));
        return testsupport::countOtherPixels(field.image(), box, kBlack);
    };
    EXPECT_GT(markAt({34, 17}), 0) << "ｘ";
    EXPECT_GT(markAt({19, 37}), 0) << "ｙ";
    EXPECT_GT(markAt({27, 22}), 0) << "10 on the x axis";
    EXPECT_GT(markAt({7, 22}), 0) << "-10 on the x axis";
    EXPECT_GT(markAt({14, 9}), 0) << "-10 on the y axis";
}

TEST_F(AppTest, ActivationAfterTheHelpWindowClosesRefreshesAndTakesTheGraphButton)
{
    const Form1Widgets c = controls();
    startFirstTrial();
    // Four left and two down, then twelve cancelling "13" pairs, make 30 staggers. The walk ends
    // at shown (-4, 2), which is user (11, 17).
    walk("3333" "44" "131313131313131313131313"); // ends at shown (-4, 2)
    c.Command7->click();
    ASSERT_TRUE(c.Command5->isEnabled()) << "stopped: the graph button is usable";

    c.Command8->click();
    testsupport::settle();
    help::Form4* helpWindow = openWindow<help::Form4>();
    ASSERT_NE(helpWindow, nullptr);
    // Closing help through its button activates the main window again. That activation rewrites
    // the readouts and sprite from the recorded state and disables the graph button.
    helpWindow->Command1->click();
    testsupport::settle();

    EXPECT_FALSE(c.Command5->isEnabled()) << "the activation takes the graph button";
    EXPECT_EQ(c.Label2->text(), "-4");
    EXPECT_EQ(c.Label4->text(), "2");
    EXPECT_EQ(c.Label6->text(), "30");
    EXPECT_EQ(c.Label72->text(), "1");
    EXPECT_EQ(spriteCorner(c), c.Picture1->toInnerPixel({11, 17}));
}

TEST_F(AppTest, ReturnFromAnotherProgramIsNoActivation)
{
    const Form1Widgets c = controls();
    startFirstTrial();
    c.Command7->click();
    ASSERT_TRUE(c.Command5->isEnabled());

    // A separate top-level widget takes the focus, so returning from it is not the activation that
    // follows closing help.
    QWidget otherProgram;
    otherProgram.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(testsupport::showAndActivate(otherProgram));
    ASSERT_TRUE(testsupport::activate(*formWidget()));
    EXPECT_TRUE(c.Command5->isEnabled());
}

TEST_F(AppTest, RepeatedActivationsLeaveTheFigureUnchanged)
{
    const Form1Widgets c = controls();
    // The figure before any activation; differenceBounds returns an empty rectangle when the two
    // images are identical.
    const QImage before = c.Picture1->image();
    for (int round = 0; round < 2; ++round) {
        c.Command8->click();
        testsupport::settle();
        help::Form4* helpWindow = openWindow<help::Form4>();
        ASSERT_NE(helpWindow, nullptr);
        helpWindow->Command1->click(); // the main window is activated again
        testsupport::settle();
    }
    EXPECT_TRUE(testsupport::differenceBounds(before, c.Picture1->image()).isEmpty());
}

// One row per mode: its printed name, whether linear mode is chosen, and how many Form2 and Form3
// windows the graph button should leave open.
struct GraphCase {
    const char* name;
    bool linear;
    int form2;
    int form3;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const GraphCase& row, std::ostream* os)
{
    *os << row.name;
}

class GraphButton : public AppTest, public ::testing::WithParamInterface<GraphCase> {};

TEST_P(GraphButton, OpensTheChartOfTheSelectedModeOnly)
{
    const Form1Widgets c = controls();
    if (GetParam().linear)
        c.Option2->click();
    startFirstTrial();
    c.Command7->click();
    c.Command5->click();
    testsupport::settle();
    EXPECT_EQ(openWindows<graphs::Form2>(), GetParam().form2);
    EXPECT_EQ(openWindows<graphs::Form3>(), GetParam().form3);
}

// The chart the graph button opens tells, with the theory marks turned on from its own menu, how
// many trials the main window has recorded.
TEST_P(GraphButton, TheoryMarksCountTheTrialsRecorded)
{
    const Form1Widgets c = controls();
    if (GetParam().linear)
        c.Option2->click();
    startFirstTrial();
    // The first trial returns to the origin; the Timer2 tick then starts a second trial of 30
    // steps with '2'. The chart's label should therefore count two trials.
    walk(std::string(15, '1') + std::string(15, '3'));
    tick(Timer2());
    walk(std::string(30, '2'));
    c.Command7->click();
    c.Command5->click();
    testsupport::settle();

    auto* chart = openWindow<graphs::GraphWindow>();
    ASSERT_NE(chart, nullptr);
    QAction* theory = nullptr;
    // Finds the theory action among the chart's context-menu actions by its caption. If no caption
    // matches, theory stays null and the assert stops the test.
    for (QAction* action : widgetOf(*chart)->contextMenu()->menu().actions()) {
        if (action->text() == QStringLiteral("理論値を重ねる"))
            theory = action;
    }
    ASSERT_NE(theory, nullptr);
    theory->trigger();
    testsupport::settle();
    EXPECT_TRUE(chart->Picture1->LayerVisible());
    EXPECT_EQ(chart->theory().label(), "赤：理論値（2回）");
}

// Planar opens only a Form3 chart and linear only a Form2 chart.
INSTANTIATE_TEST_SUITE_P(Form1, GraphButton,
                         ::testing::Values(GraphCase{"Planar", false, 0, 1}, GraphCase{"Linear", true, 1, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppTest, InitializeButtonPlaysItsCueThenClearsTheTable)
{
    const Form1Widgets c = controls();
    startFirstTrial();
    walk(std::string(15, '1') + std::string(15, '3'));
    c.Command7->click();
    // Clearing the log drops the cues logged so far, so only the initialize button's cue is
    // compared.
    sound.log.clear();

    c.Command4->click();
    EXPECT_EQ(sound.log, cue("pinpon.wav"));
    EXPECT_EQ(c.xz(1)->text(), "");
    EXPECT_EQ(c.Label74->text(), "");
    EXPECT_EQ(c.Label72->text(), "0");
    EXPECT_FALSE(c.Command4->isEnabled());
    // After clearing, the mode can be changed again and initialize is greyed until there is
    // something to clear.
    EXPECT_TRUE(c.Option2->isEnabled());
}

TEST_F(AppTest, HelpButtonPlaysItsCueThenShowsTheHelpWindowOnce)
{
    controls().Command8->click();
    controls().Command8->click();
    testsupport::settle();
    // Each press plays its cue, but the second press does not open a second help window.
    EXPECT_EQ(sound.log, cue("pinpon.wav") + cue("pinpon.wav"));
    EXPECT_EQ(openWindows<help::Form4>(), 1);
}

// answer is what the fake question returns; ends is how many times the program is expected to end.
struct ExitCase {
    const char* name;
    int answer;
    int ends;
};

void PrintTo(const ExitCase& row, std::ostream* os)
{
    *os << row.name;
}

class ExitButton : public AppTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitButton, PlaysItsCueAsksAndEndsOnlyOnYes)
{
    question.answer = GetParam().answer;
    controls().Command3->click();
    EXPECT_EQ(sound.log, cue("endpinpon.wav"));
    EXPECT_EQ(question.asked, 1);
    // The whole cue is set going before the question, and the question comes before the end.
    EXPECT_EQ(question.cueStepsBeforeAsking, sound.log.size());
    if (GetParam().ends) {
        EXPECT_EQ(askedBeforeTheEnd, 1);
    }
    // The question is shown over the main window.
    EXPECT_EQ(question.askedOver, formWidget());
    EXPECT_EQ(state().ret, GetParam().answer);
    EXPECT_EQ(ends, GetParam().ends);
    // In this fixture ending is only counted, so the window stays visible and the start button
    // usable even after Yes.
    EXPECT_TRUE(formWidget()->isVisible());
    EXPECT_TRUE(controls().Command6->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Form1, ExitButton,
                         ::testing::Values(ExitCase{"No", help::kAnswerNo, 0}, ExitCase{"Yes", help::kAnswerYes, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppTest, WindowManagerCloseAsksTheExitQuestionOnlyWhenExitIsUsable)
{
    // The fake question answers No by default, so the first close keeps the window.
    testsupport::closeFromWindowManager(*formWidget());
    testsupport::settle();
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(formWidget()->isVisible()) << "answered No";

    // While a run is going the exit button is greyed, and a window-manager close then does not ask
    // again: the count stays 1.
    controls().Command6->click(); // a run: the exit button is unusable
    testsupport::closeFromWindowManager(*formWidget());
    testsupport::settle();
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(formWidget()->isVisible());
}

// The timers tick by themselves: the stagger timer, turned on by the first trial tick, moves the
// walker one interval later.
TEST_F(AppTest, StaggerTimerTicksOnItsOwn)
{
    startFirstTrial();
    random.pushDirections(std::string(30, '1'));
    // Real timers: waits until Timer1 has fired on its own and moved the walker.
    EXPECT_TRUE(testsupport::waitUntil([&] { return controls().Label6->text() != "0"; }));
    EXPECT_NE(controls().Label2->text(), "0");
}

// Builds its own fakes and window outside the fixture, so that the real event loop can run and be
// ended.
TEST(Form1End, YesStopsBothTimersAndEndsTheEventLoop)
{
    rw::fakes::ScriptedRandom random;
    RecordingMMControl sound;
    RecordingExitQuestion question(sound);
    question.answer = help::kAnswerYes;
    ui::QtRuntime runtime;
    Form1 form(runtime, random, sound, question);
    form.Form_Load();
    form.Show();
    const test::Form1Widgets c(Form1TestAccess::controls(form));
    c.Command6->click();
    // Runs the first trial tick by hand, which turns Timer1 on.
    tick(Form1TestAccess::Timer2(form));
    random.pushDirections(std::string(30, '1'));
    c.Command7->click(); // stopped with the trial under way: exit usable, Timer1 still on
    ASSERT_TRUE(Form1TestAccess::Timer1(form).isEnabled());

    // Presses exit once exec() is running, so the Yes answer can end that loop.
    QTimer::singleShot(0, widgetOf(form), [&] { c.Command3->click(); });
    QTimer safetyNet; // never reached unless the end fails
    safetyNet.setSingleShot(true);
    // Exit code 99 marks a loop that was never ended by Yes, which fails the check below instead
    // of hanging.
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safetyNet.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Both timers must be off once the loop has ended.
    EXPECT_FALSE(Form1TestAccess::Timer1(form).isEnabled());
    EXPECT_FALSE(Form1TestAccess::Timer2(form).isEnabled());
}

} // namespace
} // namespace app::test
