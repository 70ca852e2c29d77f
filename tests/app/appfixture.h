#pragma once

#include "app/form1.h"
#include "engine/randomsource.h"
#include "help/exitquestion.h"
#include "help/mmcontrol.h"
#include "tests/support/testsupport.h"
#include "ui/controls.h"

#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string_view>

namespace app::test {

// Draws the directions of a walk written as a string: '1' right, '2' up, '3' left, '4' down in
// planar mode (a = floor(4r) + 1, so r = (d - 1) / 4 + 0.1 draws d).
class ScriptedRandom final : public rw::RandomSource {
public:
    void pushDirections(std::string_view directions)
    {
        for (char d : directions)
            m_script.push_back(float(d - '1') * 0.25f + 0.1f);
    }
    std::size_t remaining() const { return m_script.size(); }

    float ReadClock() override { return 36000.0f; }
    void Reseed(float) override {}
    float NextRandom() override
    {
        if (m_script.empty()) {
            ADD_FAILURE() << "a stagger drew more numbers than the script holds";
            return 0.0f;
        }
        const float r = m_script.front();
        m_script.pop_front();
        return r;
    }

private:
    std::deque<float> m_script;
};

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

// The main window on fakes, loaded and shown as the program starts it.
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

    // Start button, then the first tick of Timer2, which begins trial 1.
    void startFirstTrial()
    {
        form->Command6_Click();
        form->Timer2.fire();
    }

    // One whole trial on the scripted walk: 30 staggers and the recording tick.
    void walk(std::string_view directions)
    {
        ASSERT_EQ(directions.size(), 30u);
        random.pushDirections(directions);
        for (int tick = 0; tick < 31; ++tick)
            form->Timer1.fire();
        EXPECT_EQ(random.remaining(), 0u);
    }

    ScriptedRandom random;
    RecordingMMControl sound;
    RecordingExitQuestion question{sound};
    int ends = 0;
    int askedBeforeTheEnd = 0;
    std::unique_ptr<Form1> form;
};

} // namespace app::test
