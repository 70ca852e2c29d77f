/*
 * Turns the multimedia control's string commands into Qt Multimedia sound effects. Open resolves
 * FileName through the search path to an absolute file and takes that file's effect from a
 * per-path cache, creating it on first use. Sound plays that effect and remembers it as playing,
 * Stop halts it, and Close only forgets the open one. A missing file, or a missing audio output,
 * gives a warning and silence rather than an error for the caller.
 */
#include "help/soundmmcontrol.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace help {

QStringList cueSearchPath()
{
    QStringList folders{QDir::currentPath()};
    // applicationDirPath needs an application object, so without one only the working directory
    // and the data folder are searched.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    // The data folder is fixed at build time by RANDOMWALK_CUE_DATADIR.
    folders << QStringLiteral(RANDOMWALK_CUE_DATADIR);
    return folders;
}

QString findCueFile(const QString& fileName, const QStringList& folders)
{
    if (fileName.isEmpty())
        return {};
    // An absolute name skips the folders: it is returned as given when it names a file, else
    // empty.
    if (QFileInfo(fileName).isAbsolute())
        return QFileInfo(fileName).isFile() ? fileName : QString();
    for (const QString& folder : folders) {
        // Folders are tried in order and the first hit wins, so a cue in the working directory
        // comes before the installed one.
        const QFileInfo candidate(QDir(folder), fileName);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

SoundMMControl::SoundMMControl(QObject* parent) : QObject(parent) {}

SoundMMControl::~SoundMMControl() = default;

void SoundMMControl::setFileName(const QString& fileName)
{
    m_fileName = fileName;
}

void SoundMMControl::setCommand(const QString& command)
{
    if (command == QLatin1String("Stop")) {
        if (m_playing)
            m_playing->stop();
        // Cleared even when nothing played, so a later Stop has nothing to halt until Sound runs
        // again.
        m_playing = nullptr;
    } else if (command == QLatin1String("Close")) {
        // Close only drops the open effect; the effect stays cached in m_effects and is not
        // stopped.
        m_open = nullptr;
    } else if (command == QLatin1String("Open")) {
        // Looked up afresh at every Open: the working directory is the one of this moment.
        const QString path = findCueFile(m_fileName, cueSearchPath());
        // A missing file leaves nothing open, so the following Sound stays silent; the warning
        // comes once per name.
        if (path.isEmpty() && !m_reportedMissing.contains(m_fileName)) {
            m_reportedMissing.insert(m_fileName);
            qWarning("randomwalk: sound cue \"%s\" not found; it stays silent", qUtf8Printable(m_fileName));
        }
        m_open = path.isEmpty() ? nullptr : effectFor(path);
    } else if (command == QLatin1String("Sound")) {
        // play() starts from the beginning; an effect still loading starts once it is ready.
        if (m_open) {
            // Sound with nothing open does nothing; the played effect is kept so that Stop can
            // halt it.
            m_open->play();
            m_playing = m_open;
        }
    } else {
        qWarning("randomwalk: unknown multimedia command \"%s\" ignored", qUtf8Printable(command));
    }
}

QSoundEffect* SoundMMControl::effectFor(const QString& path)
{
    // One effect per absolute path: a cue opened again reuses its effect instead of loading the
    // file again.
    if (const auto found = m_effects.find(path); found != m_effects.end())
        return found->second;

    // Checked only when a new effect is made and warned of once per control; the effect is made
    // all the same.
    if (!m_reportedNoOutput && QMediaDevices::defaultAudioOutput().isNull()) {
        m_reportedNoOutput = true;
        qWarning("randomwalk: no audio output (is an audio server running?); the sound cues stay silent");
    }

    // Parented to the control, so Qt deletes the cached effects along with it.
    auto* effect = new QSoundEffect(this);
    // The lambda holds its own copy of the path; the connection ends with the control, its context
    // object.
    connect(effect, &QSoundEffect::statusChanged, this, [effect, path] {
        if (effect->status() == QSoundEffect::Error)
            qWarning("randomwalk: sound cue \"%s\" cannot be played (not a readable wave file, or no audio "
                     "output); it stays silent",
                     qUtf8Printable(path));
    });
    // setSource starts loading asynchronously; a failed load shows up later as the Error status
    // handled above.
    effect->setSource(QUrl::fromLocalFile(path));
    m_effects.emplace(path, effect);
    return effect;
}

} // namespace help
