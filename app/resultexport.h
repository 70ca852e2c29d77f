#pragma once

#include "forms/runtime.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class Form1Controls;

// The recorded trials as the main window shows them: every text exactly as its label shows it.
struct ShownResults {
    struct Trial {
        std::string number;   // the trial's number above its column
        std::string x;        // xz(n)
        std::string y;        // yz(n)
        std::string distance; // kr(n)
    };
    std::string mode;          // the caption of the selected mode's option button
    std::vector<Trial> trials; // the trials whose distance cell shows something, in trial order
    std::string average;       // Label74, empty while no average is shown
};

// Reads the table, the average and the mode off the window's controls.
ShownResults readShownResults(const Form1Controls& controls);

// Tab-separated lines: the mode, the headings, one line per trial, the average when one is shown.
// Pasted into a spreadsheet, each value lands in a column of its own.
std::string resultsText(const ShownResults& results);
// The same lines as a CSV file: UTF-8 with a byte-order mark (so that spreadsheet programs read
// the Japanese headings), commas, CRLF line ends, quotes only around a value that needs them.
std::string resultsCsv(const ShownResults& results);

// The main window's context menu: "結果をコピー" (Ctrl+C) and "結果を保存..." (Ctrl+S), usable once a
// trial is recorded, also during a run; greyed before.
class ResultMenu {
public:
    // window: the main window; controls: its controls. The entries belong to the window.
    ResultMenu(forms::Runtime& runtime, forms::Window& window, const Form1Controls& controls);

    // Runs once the results have been copied or written out.
    void onKept(std::function<void()> kept) { m_kept = std::move(kept); }

    // At least one trial is recorded: a distance cell shows something.
    bool hasResults() const;
    // Greys or frees the entries; call it whenever the table may have changed.
    void refresh();

    void copyResults() const;
    void saveResults() const;

private:
    forms::Runtime& m_runtime;
    forms::Window& m_window;
    const Form1Controls& m_controls;
    forms::MenuEntry& m_copy;
    forms::MenuEntry& m_save;
    std::function<void()> m_kept;
};

} // namespace app
