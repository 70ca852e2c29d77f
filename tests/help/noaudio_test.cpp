// The sound control where no audio server can be reached: one problem, one line on stderr,
// whatever Qt Multimedia says itself.
#include "help/cue.h"
#include "ui/soundmmcontrol.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Before main(): the audio server is looked for once per process, at the first use.
const bool kServerNowhere = qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");

// Every message that reaches the handler installed before the control.
class MessageCollector {
public:
    MessageCollector()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCollector::handle);
    }
    ~MessageCollector()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList messages;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (s_current)
            s_current->messages << message;
    }
    static inline MessageCollector* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Whether no effect is still loading: what an effect has to say about its file it says by then,
// and Qt's sample cache must not be loading when the process ends.
bool effectsSettled(const QObject& control)
{
    const QList<QSoundEffect*> effects = control.findChildren<QSoundEffect*>();
    return std::none_of(effects.begin(), effects.end(),
                        [](const QSoundEffect* effect) { return effect->status() == QSoundEffect::Loading; });
}

TEST(NoAudioServer, BothCuesPressedTwiceGiveOneLine)
{
    ASSERT_TRUE(kServerNowhere);
    MessageCollector collector;
    {
        ui::SoundMMControl control;
        for (const char* cue : {"pinpon.wav", "endpinpon.wav", "pinpon.wav", "endpinpon.wav"})
            help::PlayCue(control, cue);
        EXPECT_TRUE(testsupport::waitUntil([&] { return effectsSettled(control); }, 5000));
    }
    ASSERT_EQ(collector.messages.size(), 1) << collector.messages.join('\n').toStdString();
    EXPECT_TRUE(collector.messages.front().startsWith("randomwalk: no audio output")) << collector.messages.front().toStdString();
}

TEST(NoAudioServer, OtherProblemsStillHaveTheirLine)
{
    MessageCollector collector;
    {
        ui::SoundMMControl control;
        help::PlayCue(control, "pinpon.wav");
        help::PlayCue(control, "nosuchcue.wav");
        EXPECT_TRUE(testsupport::waitUntil([&] { return effectsSettled(control); }, 5000));
    }
    EXPECT_EQ(collector.messages.size(), 2) << collector.messages.join('\n').toStdString();
    EXPECT_TRUE(collector.messages.filter("nosuchcue.wav").size() == 1) << collector.messages.join('\n').toStdString();
}

// The notices are held back only while a control exists.
TEST(NoAudioServer, QtsNoticesPassAgainOnceTheControlIsGone)
{
    MessageCollector collector;
    { ui::SoundMMControl control; }
    qWarning("No audio device detected");
    EXPECT_EQ(collector.messages, QStringList{"No audio device detected"});
}

} // namespace
