#pragma once

#include "ui/savefile.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;
namespace ui { class ContextMenu; }

namespace app {

class Form1Controls;

// The recorded trials as the main window shows them: every text exactly as its label shows it.
struct ShownResults {
    struct Trial {
        QString number;   // the trial's number above its column
        QString x;        // xz(n)
        QString y;        // yz(n)
        QString distance; // kr(n)
    };
    QString mode;        // the caption of the selected mode's option button
    QList<Trial> trials; // the trials whose distance cell shows something, in trial order
    QString average;     // Label74, empty while no average is shown
};

// Reads the table, the average and the mode off the window's controls.
ShownResults readShownResults(const Form1Controls& controls);

// Tab-separated lines: the mode, the headings, one line per trial, the average when one is shown.
// Pasted into a spreadsheet, each value lands in a column of its own.
QString resultsText(const ShownResults& results);
// The same lines as a CSV file: UTF-8 with a byte-order mark (so that spreadsheet programs read
// the Japanese headings), commas, CRLF line ends, quotes only around a value that needs them.
QByteArray resultsCsv(const ShownResults& results);

// The main window's context menu: "結果をコピー" (Ctrl+C) and "結果を保存..." (Ctrl+S), usable once a
// trial is recorded, also during a run; greyed before.
class ResultMenu : public QObject {
    Q_OBJECT

public:
    // window: the main window; controls: its controls. The menu belongs to the window.
    ResultMenu(QWidget& window, const Form1Controls& controls);

    // At least one trial is recorded: a distance cell shows something.
    bool hasResults() const;
    // Greys or frees the entries; call it whenever the table may have changed.
    void refresh();

    void copyResults() const;
    void saveResults() const;

    ui::ContextMenu& contextMenu() const { return *m_menu; }
    void setSaveDialogs(ui::SaveDialogs dialogs) { m_saveDialogs = std::move(dialogs); }

private:
    QWidget& m_window;
    const Form1Controls& m_controls;
    ui::ContextMenu* m_menu;
    QAction* m_copy;
    QAction* m_save;
    ui::SaveDialogs m_saveDialogs = ui::SaveDialogs::platform();
};

} // namespace app
