#pragma once

#include "app/form1.h"
#include "forms/mmcontrol.h"
#include "help/exitquestion.h"
#include "tests/engine/fakes/scriptedrandom.h"
#include "tests/support/testsupport.h"
#include "ui/controls.h"
#include "ui/picturearea.h"
#include "ui/qtforms.h"
#include "ui/spritepicture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace app {

// The tests' way into the main window: its controls (to read them and click them), its timers
// (to tick them without waiting) and the walk state.
struct Form1TestAccess {
    static const Form1Controls& controls(const Form1& form) { return form.m_controls; }
    static ui::QtTimer& Timer1(Form1& form) { return dynamic_cast<ui::QtTimer&>(*form.Timer1); }
    static ui::QtTimer& Timer2(Form1& form) { return dynamic_cast<ui::QtTimer&>(*form.Timer2); }
    static const rw::WalkState& state(const Form1& form) { return form.m_engine.state(); }
    static ResultMenu& results(Form1& form) { return form.m_results; }
};

} // namespace app

namespace app::test {

// The main window's controls as the Qt widgets that show them, by the same names.
struct Form1Widgets {
    explicit Form1Widgets(const Form1Controls& c)
        : m_controls(c), Command1(ui::widget<QPushButton>(c.Command1)), Command2(ui::widget<QPushButton>(c.Command2)),
          Command3(ui::widget<QPushButton>(c.Command3)), Command4(ui::widget<QPushButton>(c.Command4)),
          Command5(ui::widget<QPushButton>(c.Command5)), Command6(ui::widget<QPushButton>(c.Command6)),
          Command7(ui::widget<QPushButton>(c.Command7)), Command8(ui::widget<QPushButton>(c.Command8)),
          Option1(ui::widget<QRadioButton>(c.Option1)), Option2(ui::widget<QRadioButton>(c.Option2)),
          Picture1(ui::widget<ui::PictureArea>(c.Picture1)), Picture2(ui::widget<ui::SpritePicture>(c.Picture2)),
          Line1(ui::widget<ui::LineControl>(c.Line1)), Label1(label(c.Label1)), Label2(label(c.Label2)),
          Label3(label(c.Label3)), Label4(label(c.Label4)), Label5(label(c.Label5)), Label6(label(c.Label6)),
          Label70(label(c.Label70)), Label71(label(c.Label71)), Label72(label(c.Label72)), Label73(label(c.Label73)),
          Label74(label(c.Label74)), Label75(label(c.Label75)), Label76(label(c.Label76))
    {
    }

    static ui::BorderedLabel* label(const forms::Label* control) { return ui::widget<ui::BorderedLabel>(control); }
    ui::BorderedLabel* Label(int number) const { return label(m_controls.Label(number)); }
    ui::BorderedLabel* xz(int n) const { return label(m_controls.xz(n)); }
    ui::BorderedLabel* yz(int n) const { return label(m_controls.yz(n)); }
    ui::BorderedLabel* kr(int n) const { return label(m_controls.kr(n)); }

    const Form1Controls& m_controls;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QRadioButton* Option1;
    QRadioButton* Option2;
    ui::PictureArea* Picture1;
    ui::SpritePicture* Picture2;
    ui::LineControl* Line1;
    ui::BorderedLabel* Label1;
    ui::BorderedLabel* Label2;
    ui::BorderedLabel* Label3;
    ui::BorderedLabel* Label4;
    ui::BorderedLabel* Label5;
    ui::BorderedLabel* Label6;
    ui::BorderedLabel* Label70;
    ui::BorderedLabel* Label71;
    ui::BorderedLabel* Label72;
    ui::BorderedLabel* Label73;
    ui::BorderedLabel* Label74;
    ui::BorderedLabel* Label75;
    ui::BorderedLabel* Label76;
};

// The window of a form, as the Qt widget that shows it.
inline ui::QtWindow* widgetOf(const forms::Form& form)
{
    return ui::widget(form.window());
}

} // namespace app::test

namespace app::test {

// Keeps every property the window sets, in order: "Stop", "Close", "FileName endpinpon.wav", ...
class RecordingMMControl final : public forms::MMControl {
public:
    void setCommand(std::string_view command) override { log << ui::toQString(command); }
    void setFileName(std::string_view fileName) override { log << QStringLiteral("FileName ") + ui::toQString(fileName); }
    QStringList log;
};

// Answers as told and notes how much of the cue had been set when it was asked.
class RecordingExitQuestion final : public help::ExitQuestion {
public:
    explicit RecordingExitQuestion(const RecordingMMControl& sound) : m_sound(sound) {}
    void Ask(forms::Window& owner, std::function<void(int)> answered) override
    {
        ++asked;
        askedOver = ui::widget(owner);
        cueStepsBeforeAsking = m_sound.log.size();
        answered(answer);
    }
    int answer = help::kAnswerNo;
    int asked = 0;
    QWidget* askedOver = nullptr;
    qsizetype cueStepsBeforeAsking = -1;

private:
    const RecordingMMControl& m_sound;
};

// A tick of a timer as the running timer would deliver it; a timer that is off never ticks.
inline void tick(ui::QtTimer& timer)
{
    ASSERT_TRUE(timer.isEnabled()) << "a timer that is off does not tick";
    timer.fire();
}

// The main window on fakes, loaded and shown as the program starts it. The buttons are pressed
// with click(), which goes through their wiring and does nothing on an unusable button.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<Form1>(runtime, random, sound, question, [this] {
            ++ends;
            askedBeforeTheEnd = question.asked;
        });
        form->Form_Load();
        form->Show();
        testsupport::settle();
    }

    void TearDown() override
    {
        form.reset();
        testsupport::settle();
    }

    Form1Widgets controls() const { return Form1Widgets(Form1TestAccess::controls(*form)); }
    ui::QtWindow* formWidget() const { return widgetOf(*form); }
    ui::QtTimer& Timer1() { return Form1TestAccess::Timer1(*form); }
    ui::QtTimer& Timer2() { return Form1TestAccess::Timer2(*form); }
    const rw::WalkState& state() const { return Form1TestAccess::state(*form); }

    // Start button, then the first tick of Timer2, which begins trial 1.
    void startFirstTrial()
    {
        controls().Command6->click();
        tick(Timer2());
    }

    // One whole trial on the scripted walk: 30 staggers and the recording tick.
    void walk(std::string_view directions)
    {
        ASSERT_EQ(directions.size(), 30u);
        random.pushDirections(directions);
        for (int n = 0; n < 31; ++n)
            tick(Timer1());
        EXPECT_EQ(random.remaining(), 0u);
    }

    ui::QtRuntime runtime;
    rw::fakes::ScriptedRandom random;
    RecordingMMControl sound;
    RecordingExitQuestion question{sound};
    int ends = 0;
    int askedBeforeTheEnd = 0;
    std::unique_ptr<Form1> form;
};

} // namespace app::test
