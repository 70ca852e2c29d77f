#pragma once

#include "forms/types.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

// Where the program asks which files to read. The program uses the platform's dialog; tests give
// their own, so that no modal dialog ever opens under them.
struct OpenDialogs {
    // The paths chosen in an open dialog with this title, in folder, offering the files of filter;
    // empty when the user cancels.
    std::function<QStringList(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>
        askPaths;
    // The folder chosen in a folder dialog with this title, starting in folder; empty on a cancel.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder)> askFolder;

    // A file dialog for one or more existing files, with "all files" offered beside the filter.
    static OpenDialogs platform();
};

// The file read for the program: at most maxBytes + 1 bytes, so that a larger file shows as
// larger without being read whole; opened read-only, so reading never changes it. Named `name`,
// or by its file name.
forms::OpenedFile readForProgram(const QString& path, std::size_t maxBytes, const QString& name = {});

// The files dropped or given, read as above: a folder as every file below it
// (forms::Window::onDropFiles).
std::vector<forms::OpenedFile> readAll(const QStringList& paths, std::size_t maxBytes);

} // namespace ui
