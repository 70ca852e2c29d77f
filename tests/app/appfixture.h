#pragma once

#include "app/form1.h"
#include "app/spritepicture.h"
#include "help/exitquestion.h"
#include "help/mmcontrol.h"
#include "tests/engine/fakes/scriptedrandom.h"
#include "tests/support/testsupport.h"
#include "ui/controls.h"
#include "ui/picturearea.h"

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
    static ui::FormTimer& Timer1(Form1& form) { return form.Timer1; }
    static ui::FormTimer& Timer2(Form1& form) { return form.Timer2; }
    static const rw::WalkState& state(const Form1& form) { return form.m_engine.state(); }
    static ResultMenu& results(Form1& form) { return form.m_results; }
};

} // namespace app

namespace app::test {

// Keeps every property the window sets, in order: "Stop", "Close", "FileName endpinpon.wav", ...
class RecordingMMControl final : public help::MMControl {
public:
    void setCommand(const QString& command) override { log << command; }
    void setFileName(const QString& fileName) override { log << QStringLiteral("FileName ") + fileName; }
    QStringList log;
};

// Answers as told and notes how much of the cue had been set when it was asked.
class RecordingExitQuestion final : public help::ExitQuestion {
public:
    explicit RecordingExitQuestion(const RecordingMMControl& sound) : m_sound(sound) {}
    int Ask(QWidget* parent) override
    {
        ++asked;
        askedOver = parent;
        cueStepsBeforeAsking = m_sound.log.size();
        return answer;
    }
    int answer = help::kAnswerNo;
    int asked = 0;
    QWidget* askedOver = nullptr;
    qsizetype cueStepsBeforeAsking = -1;

private:
    const RecordingMMControl& m_sound;
};

// A tick of a timer as the running timer would deliver it; a timer that is off never ticks.
inline void tick(ui::FormTimer& timer)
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
        form = std::make_unique<Form1>(random, sound, question, [this] {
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

    const Form1Controls& controls() const { return Form1TestAccess::controls(*form); }
    ui::FormTimer& Timer1() { return Form1TestAccess::Timer1(*form); }
    ui::FormTimer& Timer2() { return Form1TestAccess::Timer2(*form); }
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

    rw::fakes::ScriptedRandom random;
    RecordingMMControl sound;
    RecordingExitQuestion question{sound};
    int ends = 0;
    int askedBeforeTheEnd = 0;
    std::unique_ptr<Form1> form;
};

} // namespace app::test
