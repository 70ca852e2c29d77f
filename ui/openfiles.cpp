/*
 * Opens the platform's file and folder dialogs and reads given paths into forms::OpenedFile
 * records: readAll turns each folder into its sorted files and hands every file to readForProgram,
 * which keeps its name and at most maxBytes + 1 bytes or marks it Unreadable. Past
 * forms::kMostDroppedFiles, one TooMany record ends the list.
 */
#include "ui/openfiles.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QDirIterator>

namespace ui {

OpenDialogs OpenDialogs::platform()
{
    return {[](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
                // The caller's filter comes first; after the ';;' separator an entry matching
                // every file is offered.
                return QFileDialog::getOpenFileNames(parent, title, folder,
                                                     filter + QStringLiteral(";;すべてのファイル (*)"));
            },
            [](QWidget* parent, const QString& title, const QString& folder) {
                return QFileDialog::getExistingDirectory(parent, title, folder);
            }};
}

forms::OpenedFile readForProgram(const QString& path, std::size_t maxBytes, const QString& name)
{
    forms::OpenedFile file;
    file.name = (name.isEmpty() ? QFileInfo(path).fileName() : name).toStdString();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.failure = forms::OpenedFile::Failure::Unreadable;
        return file;
    }
    // One byte past the limit: with maxBytes 100, a 500-byte file gives 101 bytes.
    const QByteArray bytes = in.read(qint64(maxBytes) + 1);
    if (in.error() != QFileDevice::NoError) {
        file.failure = forms::OpenedFile::Failure::Unreadable;
        return file;
    }
    file.bytes = bytes.toStdString();
    return file;
}

std::vector<forms::OpenedFile> readAll(const QStringList& paths, std::size_t maxBytes)
{
    std::vector<forms::OpenedFile> files;
    bool overflow = false;
    const auto take = [&](const QString& path, const QString& name) {
        // Each file past the limit is skipped unread; only the flag remains.
        if (files.size() == forms::kMostDroppedFiles) {
            overflow = true;
            return;
        }
        files.push_back(readForProgram(path, maxBytes, name));
    };
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            take(path, {});
            continue;
        }
        // Every file below the folder, hidden ones left out as a file manager leaves them, named
        // from the folder's own name on, in the order of those names.
        QStringList below;
        QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // Gathers at most one file beyond the limit, enough for take to see the overflow in a huge
        // tree.
        while (it.hasNext() && below.size() <= qsizetype(forms::kMostDroppedFiles))
            below.append(it.next());
        below.sort();
        // Named from the folder's parent: dropping /x/a names /x/a/b.txt as a/b.txt.
        const QDir parent = QFileInfo(info.absoluteFilePath()).dir();
        for (const QString& file : below)
            take(file, parent.relativeFilePath(file));
    }
    if (overflow) {
        forms::OpenedFile rest;
        rest.name = QFileInfo(paths.back()).fileName().toStdString();
        rest.failure = forms::OpenedFile::Failure::TooMany;
        files.push_back(std::move(rest));
    }
    return files;
}

} // namespace ui
