#pragma once

#include "help/mmcontrol.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

class QSoundEffect;

namespace help {

// Where a cue file named without a directory is looked for, in this order: the working
// directory, the folder of the executable (the build tree), the data folder of an install,
// found from the executable's folder (bin/../share/randomwalk). The last two let a program
// started from elsewhere (a desktop menu) still find its cues, wherever it was installed.
QStringList cueSearchPath();

// The first existing file of that name in the folders, as an absolute path; empty when none.
// An absolute name is only checked for existence.
QString findCueFile(const QString& fileName, const QStringList& folders);

// The multimedia control on Qt Multimedia: one QSoundEffect per cue file, kept for the life of
// the control so that a cue played again is not decoded again.
//
// Needs a running event loop (effects load and play asynchronously). Nothing here waits or
// blocks: a missing or undecodable file, or no audio server, gives one warning on stderr and
// silence, never a dialog. While a control exists, Qt Multimedia's own notices of a missing
// audio server are held back: the control's one line says it.
//
// The file each Open resolved is logged in the category "randomwalk.sound" at info level
// (QT_LOGGING_RULES="randomwalk.sound.info=true").
class SoundMMControl final : public QObject, public MMControl {
    Q_OBJECT

public:
    explicit SoundMMControl(QObject* parent = nullptr);
    ~SoundMMControl() override;

    // "Stop" stops the effect that is playing, "Close" forgets the open one, "Open" looks up
    // FileName and opens its effect, "Sound" plays the open effect from its beginning.
    void setCommand(const QString& command) override;
    void setFileName(const QString& fileName) override;

private:
    QSoundEffect* effectFor(const QString& path);

    QString m_fileName;
    std::map<QString, QSoundEffect*> m_effects; // by absolute path; children of this object
    QSoundEffect* m_open = nullptr;
    QSoundEffect* m_playing = nullptr;
    // Warned once per name, not at every press.
    QSet<QString> m_reportedMissing;
    bool m_reportedNoOutput = false;
};

} // namespace help
