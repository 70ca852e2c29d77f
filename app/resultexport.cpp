/*
 * Turns the main window's result table into text for the clipboard and into a CSV file, and drives
 * the context menu that offers both. readShownResults copies the captions off the controls into a
 * ShownResults. rowsOf lays that out as rows, and resultsText and resultsCsv join those rows with
 * tabs or with commas. ResultMenu keeps its two entries greyed until a distance cell shows
 * something, refreshes them before the menu opens, and calls the onKept callback after each copy
 * or save.
 */
#include "app/resultexport.h"

#include "app/form1controls.h"
#include "app/form1layout.h"
#include "pool/reporttext.h"

#include <array>
#include <string_view>

namespace app {

namespace {


using Row = std::vector<std::string>;

// The table as rows of values, in the order both formats write them.
std::vector<Row> rowsOf(const ShownResults& results)
{
    // The first row holds only the mode caption and the second holds the headings; one row per
    // trial follows.
    std::vector<Row> rows;
    rows.push_back({results.mode});
    rows.push_back(Row(rw::pool::kResultHeadings.begin(), rw::pool::kResultHeadings.end()));
    for (const ShownResults::Trial& trial : results.trials)
        rows.push_back({trial.number, trial.x, trial.y, trial.distance});
    // This row is left out while Label74 is empty; it has four fields, so the average sits in the
    // distance column.
    if (!results.average.empty())
        // The average stands under the distance.
        rows.push_back({std::string(rw::pool::kAverageHeading), {}, {}, results.average});
    return rows;
}

// RFC 4180: a value with a comma, a quote or a line break goes in quotes, its quotes doubled.
std::string csvField(const std::string& value)
{
    // Example: a,b comes back as "a,b", and say "x" as "say ""x""". A value with none of these
    // four characters is returned unchanged.
    if (value.find_first_of(",\"\n\r") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// The separator goes only between fields, never before the first or after the last. field formats
// each value; it is csvField or asItIs.
std::string joined(const Row& row, std::string_view separator, std::string (*field)(const std::string&))
{
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) {
        if (k > 0)
            line += separator;
        line += field(row[k]);
    }
    return line;
}

std::string asItIs(const std::string& value)
{
    return value;
}

} // namespace

ShownResults readShownResults(const Form1Controls& c)
{
    ShownResults results;
    results.mode = c.Option1->Value() ? c.Option1->Caption() : c.Option2->Caption();
    // Trials with an empty distance cell are skipped rather than written as blank rows. The number
    // comes from the label that headerLabel picks; for example, trial 12 reads Label 29.
    for (int n = 1; n <= Form1Controls::kTrials; ++n) {
        if (c.kr(n)->Caption().empty())
            continue;
        results.trials.push_back(
            {c.Label(layout::headerLabel(n))->Caption(), c.xz(n)->Caption(), c.yz(n)->Caption(), c.kr(n)->Caption()});
    }
    results.average = c.Label74->Caption();
    return results;
}

std::string resultsText(const ShownResults& results)
{
    std::string text;
    for (const Row& row : rowsOf(results))
        text += joined(row, "\t", asItIs) + '\n';
    return text;
}

std::string resultsCsv(const ShownResults& results)
{
    std::string text = "\xEF\xBB\xBF";
    for (const Row& row : rowsOf(results))
        text += joined(row, ",", csvField) + "\r\n";
    return text;
}

ResultMenu::ResultMenu(forms::Runtime& runtime, forms::Window& window, const Form1Controls& controls)
    : m_runtime(runtime), m_window(window), m_controls(controls),
      m_copy(window.addMenuEntry("結果をコピー", forms::Shortcut::Copy, [this] { copyResults(); })),
      m_save(window.addMenuEntry("結果を保存...", forms::Shortcut::Save, [this] { saveResults(); }))
{
    // Refreshing just before the menu opens keeps the greying correct for trials recorded since
    // the last refresh. The call below sets the starting state.
    window.onMenuAboutToShow([this] { refresh(); });
    refresh();
}

bool ResultMenu::hasResults() const
{
    for (int n = 1; n <= Form1Controls::kTrials; ++n) {
        if (!m_controls.kr(n)->Caption().empty())
            return true;
    }
    return false;
}

void ResultMenu::refresh()
{
    const bool usable = hasResults();
    m_copy.setEnabled(usable);
    m_save.setEnabled(usable);
}

void ResultMenu::copyResults() const
{
    if (!hasResults())
        return;
    // m_kept runs only after the text has been handed over for copying, and never when no trial is
    // recorded.
    m_runtime.copyText(resultsText(readShownResults(m_controls)));
    if (m_kept)
        m_kept();
}

void ResultMenu::saveResults() const
{
    if (!hasResults())
        return;
    // Read when the place is chosen: a run goes on behind the dialog, and the file holds every
    // trial recorded until then.
    m_runtime.saveFile(m_window, "結果を保存", "ランダムウォーク", "csv", "CSV ファイル (*.csv)",
                       [this] {
                           // This runs inside the save callback, so m_kept fires once the content
                           // for the chosen file is produced, not when the dialog opens.
                           std::string csv = resultsCsv(readShownResults(m_controls));
                           if (m_kept)
                               m_kept();
                           return csv;
                       });
}

} // namespace app
