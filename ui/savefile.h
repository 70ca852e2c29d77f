#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// What a save asks of the user and tells him. The program uses the platform's dialogs; tests give
// their own, so that no modal dialog ever opens under them.
struct SaveDialogs {
    // The path chosen in a save dialog with this title that proposes proposedPath and offers the
    // files of filter; empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& title, const QString& proposedPath, const QString& filter)> askPath;
    // Tells that a file could not be written.
    std::function<void(QWidget* parent, const QString& message)> tellFailure;

    // A file dialog that adds the filter's suffix to a name typed without it and asks before it
    // replaces a file; a warning message box.
    static SaveDialogs platform();
};

// A file name that says when it was made, to the second: "stem-YYYYMMDD-HHMMSS.suffix", local time.
QString stampedFileName(const QString& stem, const QString& suffix, const QDateTime& when);

// The stamped name in the folder, or with "-2", "-3"... before the suffix where a file of that name
// is there already: a class saving into one folder within the same second keeps every file.
QString freeFileName(const QString& folder, const QString& stem, const QString& suffix, const QDateTime& when);

// The user's documents folder, or the home folder where there is none.
QString documentsFolder();
// The file name in the user's documents folder, or in the home folder where there is none.
QString inDocuments(const QString& fileName);

// Writes data to path, all or nothing: into a temporary file beside it that replaces the old file
// only once it is complete. Returns why it failed, or an empty string.
QString writeWholeFile(const QString& path, const QByteArray& data);

// One save as the user sees it: the dialog proposes fileName in the documents folder; when the
// user chooses a path, what data() gives at that moment is written there; a failure is told and
// leaves an existing file as it was. Returns whether the file was written.
bool saveWithDialog(QWidget* parent, const SaveDialogs& dialogs, const QString& title, const QString& fileName,
                    const QString& filter, const std::function<QByteArray()>& data);

} // namespace ui
