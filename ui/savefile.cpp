#include "ui/savefile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace ui {

namespace {

// The suffix of a filter such as "CSV ファイル (*.csv)", or an empty string.
QString filterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

QString askWithFileDialog(QWidget* parent, const QString& title, const QString& proposedPath, const QString& filter)
{
    const QFileInfo proposed(proposedPath);
    QFileDialog dialog(parent, title, proposed.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(filterSuffix(filter));
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void warn(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QStringLiteral("ランダムウォーク"), message);
}

} // namespace

SaveDialogs SaveDialogs::platform()
{
    return SaveDialogs{askWithFileDialog, warn};
}

QString stampedFileName(const QString& stem, const QString& suffix, const QDateTime& when)
{
    return stem + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.') + suffix;
}

QString freeFileName(const QString& folder, const QString& stem, const QString& suffix, const QDateTime& when)
{
    const QDir dir(folder);
    const QString stamped = stampedFileName(stem, suffix, when);
    if (!QFileInfo::exists(dir.filePath(stamped)))
        return stamped;
    const QString base = stamped.chopped(suffix.size() + 1);
    for (int n = 2;; ++n) {
        const QString numbered = base + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(dir.filePath(numbered)))
            return numbered;
    }
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A fresh account may have no documents folder yet; a dialog cannot open a missing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder;
}

QString inDocuments(const QString& fileName)
{
    return QDir(documentsFolder()).filePath(fileName);
}

QString writeWholeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file at once and a short one shows: a buffered
    // file that fills the disk can lose the error on its way to commit() and keep half a file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // A full disk takes part of a write and refuses the rest: write again until it says why.
    for (qint64 done = 0; done < data.size();) {
        const qint64 written = file.write(data.constData() + done, data.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += written;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

bool saveWithDialog(QWidget* parent, const SaveDialogs& dialogs, const QString& title, const QString& fileName,
                    const QString& filter, const std::function<QByteArray()>& data)
{
    const QString path = dialogs.askPath(parent, title, inDocuments(fileName), filter);
    if (path.isEmpty())
        return false;
    const QString reason = writeWholeFile(path, data());
    if (reason.isEmpty())
        return true;
    dialogs.tellFailure(parent, QStringLiteral("ファイルを保存できませんでした。\n%1\n%2")
                                    .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

} // namespace ui
