#pragma once

#include "forms/mmcontrol.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string_view>

namespace ui {

// Where a cue file named without a directory is looked for, in this order: the working
// directory, the folder of the executable (the build tree), the data folder of an install,
// found from the executable's folder (bin/../share/randomwalk). The last two let a program
// started from elsewhere (a desktop menu) still find its cues, wherever it was installed.
QStringList cueSearchPath();

// The first existing file of that name in the folders, as an absolute path; empty when none.
// An absolute name is only checked for existence.
QString findCueFile(const QString& fileName, const QStringList& folders);

// The program's multimedia control. Qt Multimedia and the audio libraries it brings (a dozen,
// some megabytes) are loaded from the sound module by prepare(), which the program calls once its
// window has painted, or else at the first cue: the program starts and paints without them.
// Until the first Open nothing is open, so Stop and Close do nothing.
// The module is looked for beside the executable (the build tree), then in the library folder
// of an install, found from the executable's folder (bin/../lib/randomwalk/modules). Without
// it the cues stay silent, after one line on stderr.
class SoundMMControl final : public QObject, public forms::MMControl {
    Q_OBJECT

public:
    explicit SoundMMControl(QObject* parent = nullptr);
    // Looks for the module in these folders only.
    SoundMMControl(const QStringList& moduleFolders, QObject* parent = nullptr);
    ~SoundMMControl() override;

    void setCommand(const QString& command);
    void setFileName(const QString& fileName);
    void setCommand(std::string_view command) override { setCommand(QString::fromUtf8(command.data(), qsizetype(command.size()))); }
    void setFileName(std::string_view fileName) override { setFileName(QString::fromUtf8(fileName.data(), qsizetype(fileName.size()))); }

    // Loads the module (once) and has it decode these cue files, so that their first Sound does
    // not wait for either. Changes nothing that the commands see: no file is left open.
    void prepare(const QStringList& fileNames);

    static QStringList moduleSearchPath();

private:
    bool load();

    QStringList m_moduleFolders;
    QString m_fileName;
    forms::MMControl* m_control = nullptr; // a child of this object, from the module
    bool m_triedToLoad = false;
};

} // namespace ui
