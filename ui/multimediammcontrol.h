#pragma once

#include "forms/mmcontrol.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <string_view>

#include <map>

class QSoundEffect;

namespace ui {

// The multimedia control on Qt Multimedia: one QSoundEffect per cue file, kept for the life of
// the control so that a cue played again is not decoded again. It lives in the sound module
// (randomwalk-sound), which SoundMMControl loads at the first cue.
//
// Needs a running event loop (effects load and play asynchronously). Nothing here waits or
// blocks but its end, for a cue still decoding (a few seconds at most): a missing or undecodable
// file, or no audio server, gives one warning on stderr and silence, never a dialog. While a
// control exists, Qt Multimedia's own notices of a missing audio server are held back: the
// control's one line says it.
//
// The file each Open or Prepare resolved, and each file once decoded, are logged in the category
// "randomwalk.sound" at info level (QT_LOGGING_RULES="randomwalk.sound.info=true").
class MultimediaMMControl final : public QObject, public forms::MMControl {
    Q_OBJECT

public:
    explicit MultimediaMMControl(QObject* parent = nullptr);
    ~MultimediaMMControl() override;

    // "Stop" stops the effect that is playing, "Close" forgets the open one, "Open" looks up
    // FileName and opens its effect, "Sound" plays the open effect from its beginning,
    // "Prepare" looks up FileName and loads its effect without opening it.
    void setCommand(const QString& command);
    void setFileName(const QString& fileName);
    void setCommand(std::string_view command) override { setCommand(QString::fromUtf8(command.data(), qsizetype(command.size()))); }
    void setFileName(std::string_view fileName) override { setFileName(QString::fromUtf8(fileName.data(), qsizetype(fileName.size()))); }

private:
    QSoundEffect* effectForFileName(); // null when the file is not found
    QSoundEffect* effectFor(const QString& path);
    void finishLoading(); // waits, a little, for cues still decoding

    QString m_fileName;
    std::map<QString, QSoundEffect*> m_effects; // by absolute path; children of this object
    QSoundEffect* m_open = nullptr;
    QSoundEffect* m_playing = nullptr;
    // Warned once per name, not at every press.
    QSet<QString> m_reportedMissing;
    bool m_reportedNoOutput = false;
};

} // namespace ui

// The module's one entry point: a new control, a child of parent. Resolved by SoundMMControl.
extern "C" Q_DECL_EXPORT forms::MMControl* randomwalk_sound_control(QObject* parent);
