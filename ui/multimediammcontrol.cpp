#include "ui/multimediammcontrol.h"
#include "ui/soundmmcontrol.h"

#include <algorithm>

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QLoggingCategory>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace ui {
namespace {

Q_LOGGING_CATEGORY(lcSound, "randomwalk.sound", QtWarningMsg)

// Qt Multimedia's own words for what the control says in a line of its own: an audio server it
// cannot reach (its PulseAudio service's notices and QSoundEffect's), a file it cannot decode.
bool repeatsTheControlsOwnLine(const QString& message)
{
    return message.startsWith(QLatin1String("PulseAudioService: ")) ||
           message == QLatin1String("No audio device detected") ||
           message.startsWith(QLatin1String("QSoundEffect(qaudio): Error decoding source"));
}

QtMessageHandler s_nextHandler = nullptr;
int s_filterUsers = 0;

void filterAudioServerNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_filterUsers > 0 && type == QtWarningMsg && repeatsTheControlsOwnLine(message))
        return;
    s_nextHandler(type, context, message);
}

void acquireNoticeFilter()
{
    // Never null: without a handler of its own the program gets Qt's default one back.
    if (s_filterUsers++ == 0)
        s_nextHandler = qInstallMessageHandler(filterAudioServerNotices);
}

void releaseNoticeFilter()
{
    if (--s_filterUsers > 0)
        return;
    // A handler installed after ours stays in place; it still passes through ours, which then
    // lets every message through to the one before it.
    const QtMessageHandler current = qInstallMessageHandler(s_nextHandler);
    if (current != filterAudioServerNotices)
        qInstallMessageHandler(current);
}

} // namespace

MultimediaMMControl::MultimediaMMControl(QObject* parent) : QObject(parent)
{
    acquireNoticeFilter();
}

MultimediaMMControl::~MultimediaMMControl()
{
    finishLoading();
    releaseNoticeFilter();
}

// Qt Multimedia's sample cache, destroyed as the process exits, waits for its loading thread while
// it holds the lock that a cue still decoding there needs: a program ended while a cue loads (at
// once after the start, on a busy machine) would never end. The cues are small; their decoding ends
// in moments, and a cue that takes longer than the patience is left to chance rather than waited on.
void MultimediaMMControl::finishLoading()
{
    constexpr int kPatienceMs = 3000;
    const auto loading = [this] {
        return std::any_of(m_effects.begin(), m_effects.end(),
                           [](const auto& effect) { return effect.second->status() == QSoundEffect::Loading; });
    };
    if (!loading())
        return;
    QEventLoop wait;
    for (const auto& effect : m_effects)
        connect(effect.second, &QSoundEffect::statusChanged, &wait, [&wait, loading] {
            if (!loading())
                wait.quit();
        });
    QTimer::singleShot(kPatienceMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void MultimediaMMControl::setFileName(const QString& fileName)
{
    m_fileName = fileName;
}

void MultimediaMMControl::setCommand(const QString& command)
{
    if (command == QLatin1String("Stop")) {
        if (m_playing)
            m_playing->stop();
        m_playing = nullptr;
    } else if (command == QLatin1String("Close")) {
        m_open = nullptr;
    } else if (command == QLatin1String("Open")) {
        m_open = effectForFileName();
    } else if (command == QLatin1String("Prepare")) {
        effectForFileName();
    } else if (command == QLatin1String("Sound")) {
        // play() starts from the beginning; an effect still loading starts once it is ready.
        if (m_open) {
            m_open->play();
            m_playing = m_open;
        }
    } else {
        qWarning("randomwalk: unknown multimedia command \"%s\" ignored", qUtf8Printable(command));
    }
}

QSoundEffect* MultimediaMMControl::effectForFileName()
{
    // Looked up afresh every time: the working directory is the one of this moment.
    const QString path = findCueFile(m_fileName, cueSearchPath());
    if (path.isEmpty()) {
        if (!m_reportedMissing.contains(m_fileName)) {
            m_reportedMissing.insert(m_fileName);
            qWarning("randomwalk: sound cue \"%s\" not found; it stays silent", qUtf8Printable(m_fileName));
        }
        return nullptr;
    }
    qCInfo(lcSound, "randomwalk: sound cue \"%s\" from %s", qUtf8Printable(m_fileName), qUtf8Printable(path));
    return effectFor(path);
}

QSoundEffect* MultimediaMMControl::effectFor(const QString& path)
{
    if (const auto found = m_effects.find(path); found != m_effects.end())
        return found->second;

    if (!m_reportedNoOutput && QMediaDevices::defaultAudioOutput().isNull()) {
        m_reportedNoOutput = true;
        qWarning("randomwalk: no audio output (is an audio server running?); the sound cues stay silent");
    }

    auto* effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::statusChanged, this, [effect, path] {
        if (effect->status() == QSoundEffect::Ready)
            qCInfo(lcSound, "randomwalk: sound cue %s decoded", qUtf8Printable(path));
        else if (effect->status() == QSoundEffect::Error)
            qWarning("randomwalk: sound cue \"%s\" cannot be played (not a readable wave file, or no audio "
                     "output); it stays silent",
                     qUtf8Printable(path));
    });
    effect->setSource(QUrl::fromLocalFile(path));
    m_effects.emplace(path, effect);
    return effect;
}

} // namespace ui

forms::MMControl* randomwalk_sound_control(QObject* parent)
{
    return new ui::MultimediaMMControl(parent);
}
