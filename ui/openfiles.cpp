#include "ui/openfiles.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

OpenDialogs OpenDialogs::platform()
{
    return {[](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileNames(parent, title, folder,
                                             filter + QStringLiteral(";;すべてのファイル (*)"));
    }};
}

forms::OpenedFile readForProgram(const QString& path, std::size_t maxBytes)
{
    forms::OpenedFile file;
    file.name = QFileInfo(path).fileName().toStdString();
    QFile in(path);
    if (QFileInfo(path).isDir()) {
        file.error = "フォルダーです";
        return file;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        file.error = "開けませんでした（" + in.errorString().toStdString() + "）";
        return file;
    }
    const QByteArray bytes = in.read(qint64(maxBytes) + 1);
    if (in.error() != QFileDevice::NoError) {
        file.error = "読めませんでした（" + in.errorString().toStdString() + "）";
        return file;
    }
    file.bytes = bytes.toStdString();
    return file;
}

std::vector<forms::OpenedFile> readAll(const QStringList& paths, std::size_t maxBytes)
{
    std::vector<forms::OpenedFile> files;
    files.reserve(std::size_t(paths.size()));
    for (const QString& path : paths)
        files.push_back(readForProgram(path, maxBytes));
    return files;
}

} // namespace ui
