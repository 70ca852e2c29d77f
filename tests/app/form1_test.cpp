// The main window at work: start-up state, trials driven tick by tick, activation, the walk
// field, and the buttons with cues and the exit question.

#include "appfixture.h"

#include "graphs/form2.h"
#include "graphs/form3.h"
#include "help/form4.h"
#include "ui/picturearea.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <string>

namespace app::test {
namespace {

using testsupport::pixelAtUser;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kCoat(40, 90, 240);

QStringList cue(const char* file)
{
    return {"Stop", "Close", QStringLiteral("FileName ") + QLatin1String(file), "Open", "Sound"};
}

// The program's open window of that class, or nullptr.
template <class Window>
Window* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Where the sprite's top-left corner sits, in walk field pixels (inside the border).
QPoint spriteCorner(const Form1& form)
{
    return form.Picture2->mapTo(form.Picture1, QPoint(0, 0)) - form.Picture1->innerRect().topLeft();
}

TEST_F(AppTest, StartsIdleInPlanarModeWithZeroReadoutsAndEmptyTable)
{
    EXPECT_TRUE(form->Option1->isChecked());
    EXPECT_FALSE(form->Option2->isChecked());
    for (QWidget* greyed : {form->Command4, form->Command5, form->Command7})
        EXPECT_FALSE(greyed->isEnabled()) << greyed->objectName().toStdString();
    for (QWidget* usable : {static_cast<QWidget*>(form->Command3), static_cast<QWidget*>(form->Command6),
                            static_cast<QWidget*>(form->Command8), static_cast<QWidget*>(form->Option1),
                            static_cast<QWidget*>(form->Option2)})
        EXPECT_TRUE(usable->isEnabled()) << usable->objectName().toStdString();
    for (ui::BorderedLabel* zero : {form->Label2, form->Label4, form->Label6, form->Label72})
        EXPECT_EQ(zero->text(), "0") << zero->objectName().toStdString();
    EXPECT_EQ(form->Label74->text(), "");
    for (int n = 1; n <= 51; ++n) {
        EXPECT_EQ(form->xz(n)->text(), "") << n;
        EXPECT_EQ(form->yz(n)->text(), "") << n;
        EXPECT_EQ(form->kr(n)->text(), "") << n;
    }
    EXPECT_FALSE(form->Timer1.isEnabled());
    EXPECT_FALSE(form->Timer2.isEnabled());
    EXPECT_EQ(form->Timer1.interval(), 100);
    EXPECT_EQ(form->Timer2.interval(), 4000);
    EXPECT_EQ(spriteCorner(*form), form->Picture1->toInnerPixel({15, 15}));
}

TEST_F(AppTest, HiddenButtonsNeverAppear)
{
    EXPECT_FALSE(form->Command1->isVisible());
    EXPECT_FALSE(form->Command2->isVisible());
    // Run control makes them usable and unusable again and again; they stay hidden.
    startFirstTrial();
    form->Command2_Click();
    testsupport::settle();
    EXPECT_TRUE(form->Command1->isEnabled());
    EXPECT_FALSE(form->Command1->isVisible());
    EXPECT_FALSE(form->Command2->isVisible());
}

TEST_F(AppTest, PlanarTrialFillsTheFirstColumnAndTheAverage)
{
    startFirstTrial();
    EXPECT_EQ(form->Label72->text(), "1");
    EXPECT_TRUE(form->Timer1.isEnabled());
    EXPECT_FALSE(form->Option2->isEnabled()) << "the first tick locks the mode";

    // Twenty steps right (the last five against the edge at x = 30), then ten down.
    random.pushDirections(std::string(20, '1') + std::string(10, '4'));
    for (int tick = 1; tick <= 30; ++tick)
        form->Timer1.fire();
    EXPECT_EQ(form->Label6->text(), "30");
    EXPECT_EQ(form->Label2->text(), "15");
    EXPECT_EQ(form->Label4->text(), "10");
    EXPECT_EQ(spriteCorner(*form), form->Picture1->toInnerPixel({30, 25}));
    EXPECT_EQ(form->xz(1)->text(), "") << "recorded only on the tick after the 30th stagger";

    form->Timer1.fire();
    EXPECT_FALSE(form->Timer1.isEnabled());
    EXPECT_EQ(form->xz(1)->text(), "15");
    EXPECT_EQ(form->yz(1)->text(), "10");
    EXPECT_EQ(form->kr(1)->text(), "18.0"); // sqrt(325)
    EXPECT_EQ(form->Label74->text(), "18.0");
    EXPECT_EQ(form->xz(1)->accessibleDescription(), "15");
    EXPECT_EQ(form->xz(2)->text(), "");
}

TEST_F(AppTest, SecondTrialAveragesOverBoth)
{
    startFirstTrial();
    walk(std::string(2, '1') + std::string(14, '2') + std::string(14, '4')); // ends at (2, 0)
    form->Timer2.fire();
    EXPECT_EQ(form->Label72->text(), "2");
    EXPECT_EQ(form->Label2->text(), "0") << "the next trial starts at the origin";
    walk(std::string(15, '1') + std::string(15, '3')); // ends at the origin
    EXPECT_EQ(form->kr(1)->text(), "2.0");
    EXPECT_EQ(form->kr(2)->text(), ".0");
    EXPECT_EQ(form->Label74->text(), "1.0");
}

TEST_F(AppTest, LinearTrialBeyondTheGridLeavesTheField)
{
    form->Option2->setChecked(true);
    startFirstTrial();
    EXPECT_FALSE(form->Option1->isEnabled());
    walk(std::string(30, '2')); // direction 2 moves right without a bound in linear mode
    EXPECT_EQ(form->Label2->text(), "30");
    EXPECT_EQ(form->Label4->text(), "0");
    EXPECT_EQ(form->xz(1)->text(), "30");
    EXPECT_EQ(form->yz(1)->text(), "0");
    EXPECT_EQ(form->kr(1)->text(), "30.0");
    EXPECT_EQ(spriteCorner(*form), form->Picture1->toInnerPixel({45, 15}));
    EXPECT_GT(spriteCorner(*form).x(), form->Picture1->innerRect().width());
    testsupport::settle();
    EXPECT_EQ(testsupport::countPixels(testsupport::grab(*form->Picture1), form->Picture1->rect(), kCoat), 0);
}

TEST_F(AppTest, SpritePartlyBeyondTheFieldIsClippedAtItsInnerEdge)
{
    form->Option2->setChecked(true);
    startFirstTrial();
    std::string directions(18, '2');
    for (int k = 0; k < 6; ++k)
        directions += "24";
    walk(directions); // x = 33, the sprite's box runs past the right inner edge
    testsupport::settle();
    const QImage field = testsupport::grab(*form->Picture1);
    const QRect inner = form->Picture1->innerRect();
    EXPECT_GT(testsupport::countPixels(field, inner, kCoat), 0);
    const QRect border(inner.right() + 1, 0, form->Picture1->width() - inner.right() - 1, form->Picture1->height());
    EXPECT_EQ(testsupport::countPixels(field, border, kCoat), 0);
}

TEST_F(AppTest, WalkFieldShowsAxesTicksAndMarksOnBlack)
{
    const ui::PictureArea& field = *form->Picture1;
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
        const QRect box(field.toInnerPixel(corner), field.toInnerPixel(corner + QPointF(2, 2)));
        return testsupport::countOtherPixels(field.image(), box, kBlack);
    };
    EXPECT_GT(markAt({34, 17}), 0) << "ｘ";
    EXPECT_GT(markAt({19, 37}), 0) << "ｙ";
    EXPECT_GT(markAt({27, 22}), 0) << "10 on the x axis";
    EXPECT_GT(markAt({7, 22}), 0) << "-10 on the x axis";
    EXPECT_GT(markAt({14, 9}), 0) << "-10 on the y axis";
    EXPECT_EQ(form->engine().state().i, 40);
}

TEST_F(AppTest, ActivationAfterTheHelpWindowClosesRefreshesAndTakesTheGraphButton)
{
    startFirstTrial();
    walk("3333" "44" "131313131313131313131313"); // ends at shown (-4, 2)
    form->Command7_Click();
    ASSERT_TRUE(form->Command5->isEnabled()) << "stopped: the graph button is usable";

    form->Command8_Click();
    testsupport::settle();
    help::Form4* helpWindow = openWindow<help::Form4>();
    ASSERT_NE(helpWindow, nullptr);
    helpWindow->Command1_Click();
    testsupport::settle();

    EXPECT_FALSE(form->Command5->isEnabled()) << "the activation takes the graph button";
    EXPECT_EQ(form->Label2->text(), "-4");
    EXPECT_EQ(form->Label4->text(), "2");
    EXPECT_EQ(form->Label6->text(), "30");
    EXPECT_EQ(form->Label72->text(), "1");
    EXPECT_EQ(spriteCorner(*form), form->Picture1->toInnerPixel({11, 17}));
}

TEST_F(AppTest, ReturnFromAnotherProgramIsNoActivation)
{
    startFirstTrial();
    form->Command7_Click();
    ASSERT_TRUE(form->Command5->isEnabled());

    QWidget otherProgram;
    otherProgram.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(testsupport::showAndActivate(otherProgram));
    ASSERT_TRUE(testsupport::activate(*form));
    EXPECT_TRUE(form->Command5->isEnabled());
}

TEST_F(AppTest, RepeatedActivationsLeaveTheFigureUnchanged)
{
    const QImage before = form->Picture1->image();
    form->Form_Activate();
    form->Form_Activate();
    EXPECT_TRUE(testsupport::differenceBounds(before, form->Picture1->image()).isEmpty());
}

TEST_F(AppTest, GraphButtonOpensTheChartOfTheSelectedMode)
{
    startFirstTrial();
    form->Command7_Click();
    form->Command5_Click();
    testsupport::settle();
    EXPECT_NE(openWindow<graphs::Form3>(), nullptr) << "planar mode";
    EXPECT_EQ(openWindow<graphs::Form2>(), nullptr);
}

TEST_F(AppTest, InitializeButtonPlaysItsCueThenClearsTheTable)
{
    startFirstTrial();
    walk(std::string(15, '1') + std::string(15, '3'));
    form->Command7_Click();
    sound.log.clear();

    form->Command4_Click();
    EXPECT_EQ(sound.log, cue("pinpon.wav"));
    EXPECT_EQ(form->xz(1)->text(), "");
    EXPECT_EQ(form->Label74->text(), "");
    EXPECT_EQ(form->Label72->text(), "0");
    EXPECT_FALSE(form->Command4->isEnabled());
    EXPECT_TRUE(form->Option2->isEnabled());
}

TEST_F(AppTest, HelpButtonPlaysItsCueThenShowsTheHelpWindowOnce)
{
    form->Command8_Click();
    form->Command8_Click();
    testsupport::settle();
    EXPECT_EQ(sound.log, cue("pinpon.wav") + cue("pinpon.wav"));
    int helpWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<help::Form4*>(w) != nullptr && w->isVisible();
    EXPECT_EQ(helpWindows, 1);
}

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
    form->Command3_Click();
    EXPECT_EQ(sound.log, cue("endpinpon.wav"));
    EXPECT_EQ(question.asked, 1);
    // The whole cue is set going before the question, and the question comes before the end.
    EXPECT_EQ(question.cueStepsBeforeAsking, sound.log.size());
    if (GetParam().ends) {
        EXPECT_EQ(askedBeforeTheEnd, 1);
    }
    EXPECT_EQ(question.askedOver, form.get());
    EXPECT_EQ(form->engine().state().ret, GetParam().answer);
    EXPECT_EQ(ends, GetParam().ends);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Command6->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Form1, ExitButton,
                         ::testing::Values(ExitCase{"No", help::kAnswerNo, 0}, ExitCase{"Yes", help::kAnswerYes, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppTest, WindowManagerCloseAsksTheExitQuestionOnlyWhenExitIsUsable)
{
    testsupport::closeFromWindowManager(*form);
    testsupport::settle();
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(form->isVisible()) << "answered No";

    form->Command6_Click(); // a run: the exit button is unusable
    testsupport::closeFromWindowManager(*form);
    testsupport::settle();
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(form->isVisible());
}

TEST(Form1End, YesStopsBothTimersAndEndsTheEventLoop)
{
    ScriptedRandom random;
    RecordingMMControl sound;
    RecordingExitQuestion question(sound);
    question.answer = help::kAnswerYes;
    Form1 form(random, sound, question);
    form.Form_Load();
    form.Show();
    form.Command6_Click();
    form.Command7_Click(); // stopped: exit usable, Timer1 may still run
    form.Timer1.setEnabled(true);

    QTimer::singleShot(0, &form, [&] { form.Command3_Click(); });
    QTimer safetyNet; // never reached unless the end fails
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safetyNet.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(form.Timer1.isEnabled());
    EXPECT_FALSE(form.Timer2.isEnabled());
}

} // namespace
} // namespace app::test
