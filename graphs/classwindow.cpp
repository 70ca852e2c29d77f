/*
 * Builds and runs the class results window. Two buttons add result files or pasted text, two
 * options pick the planar or linear mode, and two pictures and a list show what the shared class
 * pool holds for that mode. Incoming sources go through addFiles into an Intake batch, which pump
 * drives through the platform's inflate calls until the whole batch is ready and adds it to the
 * pool. Every change ends in refresh: it rewrites both readouts, redraws both charts, refills the
 * list and updates which menu entries are usable. The pool is held by reference and outlives the
 * window, so paste numbers and the text kept for a reload go through it.
 */
#include "graphs/classwindow.h"

#include "engine/walkrule.h"
#include "graphs/chart.h"
#include "pool/reporttext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <optional>
#include <string>

namespace graphs {

namespace {

using rw::Mode;
using rw::pool::ModePool;

// Point sizes of the buttons and options, of the two readout labels, and of the list and both
// charts' texts.
constexpr double kButtonPoints = 10.5;
constexpr double kReadoutPoints = 12;
constexpr double kChartPoints = 9;

// Where both charts draw, in their user scale of 100 units down: the plot from y = 16 (its top)
// to the axis at y = 86, the texts above and below.
constexpr double kPlotTop = 16;
constexpr double kAxisY = 86;

// The axes in black, as the main window's charts draw them; texts in the platform's text colour.
const forms::Colour kInk = forms::QBColor(0);
// Bars and the running mean in light blue, expected counts and the expected mean in light red, the
// 90% band in light green, and each pupil's dot in dark blue.
const forms::Colour kBars = forms::QBColor(9);
const forms::Colour kTheory = forms::QBColor(12);
const forms::Colour kBand = forms::QBColor(10);
const forms::Colour kPupils = forms::QBColor(1);

// The prefix of a pasted source's name. addText counts sources that start with it, and the
// trailing space keeps a file named just 貼り付け... out of that count.
constexpr std::string_view kPasteName = "貼り付け ";

std::string count(int64_t n)
{
    return std::to_string(n);
}

// The number of bars and table rows for a mode; counts and the theory's counters are indexed from
// 0 up to it.
int classesOf(Mode mode)
{
    return mode == Mode::Planar ? rw::kPlanarClasses : rw::kCounterCount;
}

// A step of 1, 2 or 5 times a power of ten that cuts 0..top into at most five parts.
int64_t countStep(double top)
{
    // For top = 37: 37/1, 37/2 and 37/5 are all over 5, so power becomes 10 and 37/10 = 3.7 gives
    // a step of 10. For top = 12 the step is 5. Callers pass a top of at least 1.
    int64_t power = 1;
    for (;;) {
        for (int64_t factor : {1, 2, 5}) {
            if (top / double(factor * power) <= 5)
                return factor * power;
        }
        power *= 10;
    }
}

// The class under each bar: the planar chart writes every second boundary as the main window's
// chart does (1.4 for sqrt 2); the linear one every fifth final x.
struct AxisNumber {
    double boundary; // in bars from the first bar's left edge
    std::string_view text;
};
// Boundary b is the right edge of bar b - 1, so 1.4 stands between the first and second bars.
constexpr std::array<AxisNumber, 8> kDistanceNumbers{{
    {1, kDistanceAxisNumbers[0]}, {3, kDistanceAxisNumbers[1]}, {5, kDistanceAxisNumbers[2]},
    {7, kDistanceAxisNumbers[3]}, {9, kDistanceAxisNumbers[4]}, {11, kDistanceAxisNumbers[5]},
    {13, kDistanceAxisNumbers[6]}, {15, kDistanceAxisNumbers[7]},
}};
// Half-bar positions put each number under the middle of a bar: 0.5 under the first bar, labelled
// -15, and 15.5 under the sixteenth, labelled 0.
constexpr std::array<AxisNumber, 7> kXNumbers{{
    {0.5, "-15"}, {5.5, "-10"}, {10.5, "-5"}, {15.5, "0"}, {20.5, "5"}, {25.5, "10"}, {30.5, "15"},
}};

// The window's place and the boxes of its controls, in twips. As designed: 9630 by 8220 twips over
// the main window, the list under the charts. Where the screen or the tab is wider, the list goes
// beside the charts and the window takes the width; where it is lower, the charts give up height
// (the list keeps a few lines), so that the window is seen whole where the main window is.
struct ClassLayout {
    // The window's own place uses the work area's twips; the other boxes lie in the window's inner
    // area.
    forms::TwipsRect window;
    int right = 0; // of the top row: the close button's right edge
    forms::TwipsRect chart;
    forms::TwipsRect means;
    forms::TwipsRect list;
};

constexpr forms::TwipsRect kDesigned{2910, 1965, 9630, 8220};
// The pictures' top: below LabelMean, which ends at 1140 + 420 = 1560, plus a margin of 120.
constexpr int kChartsTop = 1680;
constexpr int kMargin = 120;
constexpr int kListBeside = 4800; // the narrowest list worth putting beside the charts
constexpr int kLowest = 5400;     // the lowest window still worth reading
constexpr int kFewestListTwips = 1260;

// Example with an area of 0, 0, 19200 x 10200: the width 19200 is at least 9630 + 4800, so the
// list goes beside and the width becomes min(19200, 19260) = 19200. The height stays 8220, left is
// clamped to 0 and top stays 1965. The charts are 8220 - 1680 - 120 = 6420 high, and the list is
// 9630, 660, 9450 x 7440.
ClassLayout LayoutIn(const std::optional<forms::TwipsRect>& area)
{
    ClassLayout layout;
    forms::TwipsRect w = kDesigned;
    const bool beside = area && area->width >= kDesigned.width + kListBeside;
    if (beside)
        w.width = std::min(area->width, 2 * kDesigned.width);
    // The height is lowered to the area's height but never below kLowest, so a very low area still
    // gets a 5400-twip window.
    if (area && area->height < w.height)
        w.height = std::max(kLowest, area->height);
    if (area) {
        // Moved only as far as it must be to be seen whole.
        w.left = std::clamp(w.left, area->left, std::max(area->left, area->left + area->width - w.width));
        w.top = std::clamp(w.top, area->top, std::max(area->top, area->top + area->height - w.height));
    }
    layout.window = w;
    layout.right = w.width - kMargin;
    int chartHeight = 0;
    if (beside) {
        chartHeight = w.height - kChartsTop - kMargin;
        const int listLeft = kDesigned.width;
        layout.list = {listLeft, 660, w.width - listLeft - kMargin, w.height - 660 - kMargin};
    } else {
        // At the designed height the list is 2100 high, which leaves charts 8220 - 1680 - 120 -
        // 2100 - 120 = 4200 high with the list at 6000. A 6000-twip window gets max(1260, 1360) =
        // 1360 for the list and 2720 for the charts.
        const int listHeight = w.height >= kDesigned.height ? 2100 : std::max(kFewestListTwips, (w.height - 1920) / 3);
        chartHeight = w.height - kChartsTop - kMargin - listHeight - kMargin;
        layout.list = {120, kChartsTop + chartHeight + kMargin, 9390, listHeight};
    }
    layout.chart = {120, kChartsTop, 4635, chartHeight};
    layout.means = {4875, kChartsTop, 4635, chartHeight};
    return layout;
}

} // namespace

// Places the controls by the present work area, then wires the buttons, options, menu and drops,
// and finally picks the first mode and draws it.
ClassWindow::ClassWindow(forms::Runtime& runtime, rw::pool::ClassPool& pool)
    : forms::Form(runtime, "FormClass", kClassCaption, LayoutIn(runtime.workArea()).window), m_pool(pool)
{
    // Computed again because the base constructor needs the window's rectangle before any member
    // exists; the controls are placed from this second result.
    const ClassLayout layout = LayoutIn(runtime.workArea());
    forms::Window& w = window();
    CommandAdd = &w.addButton("CommandAdd", {120, 60, 1800, 420}, "ファイルを追加...");
    CommandPaste = &w.addButton("CommandPaste", {2040, 60, 1200, 420}, "貼り付け");
    OptionPlanar = &w.addOption("OptionPlanar", {3480, 60, 1440, 420}, rw::kPlanarCaption);
    OptionLinear = &w.addOption("OptionLinear", {5040, 60, 1440, 420}, rw::kLinearCaption);
    // Kept against the right edge: at the designed width right is 9510, so the button starts at
    // 8310, and a wider window moves it along.
    CommandClose = &w.addButton("CommandClose", {layout.right - 1200, 60, 1200, 420}, "閉じる");
    Line1 = &w.addLine("Line1", 0, 540, layout.window.width, 540);
    // Under every other control, so the separator across the window never covers one.
    w.sendToBack(*Line1);
    LabelCount = &w.addLabel("LabelCount", {120, 660, 9390, 420});
    LabelMean = &w.addLabel("LabelMean", {120, 1140, 9390, 420});
    PictureChart = &w.addPicture("PictureChart", layout.chart);
    PictureMeans = &w.addPicture("PictureMeans", layout.means);
    ListRead = &w.addList("ListRead", layout.list);

    for (forms::CommandButton* button : {CommandAdd, CommandPaste, CommandClose})
        button->setFont(forms::layoutFont(kButtonPoints));
    for (forms::OptionButton* option : {OptionPlanar, OptionLinear})
        option->setFont(forms::layoutFont(kButtonPoints));
    for (forms::Label* label : {LabelCount, LabelMean})
        label->setFont(forms::layoutFont(kReadoutPoints));
    ListRead->setFont(forms::layoutFont(kChartPoints));
    ListRead->setAccessibleName("読んだもの");
    for (forms::Picture* picture : {PictureChart, PictureMeans}) {
        picture->setFont(forms::layoutFont(kChartPoints));
        picture->setForeColor(forms::Colour::windowText());
        picture->setBackColor(forms::Colour::buttonFace());
    }
    // Both pictures draw in 100 by 100 units whatever their boxes, so every coordinate in
    // drawChart and drawMeans is a share of the width or height.
    PictureChart->setUserScale(100, 100);
    PictureMeans->setUserScale(100, 100);

    CommandAdd->onClick([this] { chooseFiles(); });
    CommandPaste->onClick([this] { paste(); });
    // Form::Unload closes the window and then runs any callback set through onUnloaded.
    CommandClose->onClick([this] { Unload(); });
    OptionPlanar->onChosen([this] { show(Mode::Planar); });
    OptionLinear->onChosen([this] { show(Mode::Linear); });

    w.addMenuEntry("ファイルを追加...", forms::Shortcut::Open, [this] { chooseFiles(); });
    w.addMenuEntry("フォルダーを追加...", forms::Shortcut::None, [this] { chooseFolder(); });
    w.addMenuEntry("貼り付け", forms::Shortcut::Paste, [this] { paste(); });
    w.addMenuSeparator();
    // Hides the expected counts, the expected mean line and the bands on both charts; refresh
    // redraws them at once.
    w.addMenuCheck("期待度数と期待値を隠す", [this](bool hidden) {
        m_theoryHidden = hidden;
        refresh();
    });
    w.addMenuSeparator();
    // Entries that need trials in the shown mode; refreshMenu enables or greys them all together.
    m_needData.push_back(&w.addMenuEntry("表をコピー", forms::Shortcut::Copy, [this] { copyTable(); }));
    m_needData.push_back(&w.addMenuEntry("表を保存...", forms::Shortcut::Save, [this] { saveTable(); }));
    m_needData.push_back(&w.addMenuEntry("度数のグラフをコピー", forms::Shortcut::None, [this] {
        this->runtime().copyPicture(*PictureChart, "画像をコピーできませんでした。「度数のグラフを保存...」は使えます。");
    }));
    m_needData.push_back(&w.addMenuEntry("度数のグラフを保存...", forms::Shortcut::None, [this] {
        // The PNG is made only once the user has chosen a place, so it shows the chart as drawn at
        // that moment.
        this->runtime().saveFile(window(), "画像を保存", "クラスの結果-度数", "png", "PNG 画像 (*.png)",
                                 [this] { return this->runtime().picturePng(*PictureChart); });
    }));
    m_needData.push_back(&w.addMenuEntry("平均のグラフをコピー", forms::Shortcut::None, [this] {
        this->runtime().copyPicture(*PictureMeans, "画像をコピーできませんでした。「平均のグラフを保存...」は使えます。");
    }));
    m_needData.push_back(&w.addMenuEntry("平均のグラフを保存...", forms::Shortcut::None, [this] {
        this->runtime().saveFile(window(), "画像を保存", "クラスの結果-平均", "png", "PNG 画像 (*.png)",
                                 [this] { return this->runtime().picturePng(*PictureMeans); });
    }));
    // Always usable: with nothing read, it copies the two hint lines.
    w.addMenuEntry("読んだもののリストをコピー", forms::Shortcut::None, [this] {
        std::string text;
        for (const forms::ListLine& line : listLines())
            text += line.text + "\n";
        this->runtime().copyText(text);
    });
    w.addMenuSeparator();
    // Kept apart from m_needData because it follows a different rule, set in refreshMenu.
    m_clear = &w.addMenuEntry("すべて消す", forms::Shortcut::None, [this] { clear(); });
    w.onMenuAboutToShow([this] { refreshMenu(); });

    w.onDropFiles(rw::pool::kMaxSourceBytes, [this](std::vector<forms::OpenedFile> files) { addFiles(std::move(files)); });

    // Only the buttons, options and list take the keyboard focus; the labels and pictures are left
    // out.
    forms::Control* const order[] = {CommandAdd, CommandPaste, OptionPlanar, OptionLinear, CommandClose, ListRead};
    w.setTabOrder(order);

    // The mode with data, the planar one while there is none or both have some.
    const bool onlyLinear = m_pool.pool(Mode::Planar).trials == 0 && m_pool.pool(Mode::Linear).trials > 0;
    // Planar 0 trials with linear 5 gives Linear; 0 and 0, or 3 and 5, give Planar.
    m_mode = onlyLinear ? Mode::Linear : Mode::Planar;
    (m_mode == Mode::Planar ? OptionPlanar : OptionLinear)->setValue(true);
    refresh();
    CommandAdd->SetFocus();
}

void ClassWindow::addFiles(std::vector<forms::OpenedFile> files)
{
    // Traced before the empty check, so an empty list of sources is traced as 0 too.
    runtime().trace("class window: " + std::to_string(files.size()) + " sources to read");
    if (files.empty())
        return;
    // Unreadable files and the TooMany marker go in as unread sources with a reason, so the list
    // can name them with the rest.
    auto intake = std::make_shared<rw::pool::Intake>();
    for (forms::OpenedFile& file : files) {
        switch (file.failure) {
        case forms::OpenedFile::Failure::None:
            intake->addFile(std::move(file.name), std::move(file.bytes));
            break;
        case forms::OpenedFile::Failure::Unreadable:
            intake->addUnread(std::move(file.name), rw::pool::kUnreadable);
            break;
        case forms::OpenedFile::Failure::TooMany:
            intake->addUnread(std::move(file.name), rw::pool::kTooManyFiles);
            break;
        }
    }
    // m_reading is the batch's only lasting owner; inflate answers hold only weak pointers, so a
    // batch that was pooled or dropped with the window is no longer reached.
    m_reading.push_back(intake);
    pump(intake);
}

// Asks for the inflation of what the batch still awaits, and pools it once nothing is awaited.
// The platform may answer at once, from inside this call, or later.
void ClassWindow::pump(const std::shared_ptr<rw::pool::Intake>& intake)
{
    // Asks the platform to inflate each inflation the batch hands over and sends each answer back
    // by its id.
    for (const rw::pool::Intake::Inflation& inflation : intake->takeInflations()) {
        const int id = inflation.id;
        runtime().inflate(window(), inflation.deflated, inflation.size,
                          [this, weak = std::weak_ptr<rw::pool::Intake>(intake), id](std::optional<std::string> bytes) {
                              const std::shared_ptr<rw::pool::Intake> batch = weak.lock();
                              if (!batch)
                                  return;
                              batch->inflated(id, std::move(bytes));
                              // An answer that comes at once runs this nested inside the loop
                              // above, and may pool the batch before the outer call reaches the
                              // check below.
                              pump(batch);
                          });
    }
    // ready() is false while an inflation is awaited; added() stops a batch that a nested call
    // already pooled from being pooled again.
    if (!intake->ready() || intake->added())
        return;
    intake->addTo(m_pool);
    // Drops the window's ownership; the batch ends when the last shared pointer to it goes.
    std::erase(m_reading, intake);
    // Show the mode that has just received data when the shown one has none.
    const Mode other = m_mode == Mode::Planar ? Mode::Linear : Mode::Planar;
    // For example, with Planar shown and no planar trials, a batch that brought linear trials
    // switches the option to Linear.
    if (m_pool.pool(m_mode).trials == 0 && m_pool.pool(other).trials > 0) {
        m_mode = other;
        (m_mode == Mode::Planar ? OptionPlanar : OptionLinear)->setValue(true);
    }
    refresh();
    runtime().trace("class window: drawn");
    // What a reload gives back, once what the teacher is waiting for is on the screen. The pool
    // outlives the window, so this runs whether the window is still open or not.
    runtime().post([&runtime = runtime(), &pool = m_pool] {
        runtime.keepForReload(forms::Kept::ClassResults, pool.KeptText());
    });
    // Screen readers hear both readouts, joined by an ideographic space, once the batch is in.
    window().announce(std::string(LabelCount->Caption()) + "　" + LabelMean->Caption());
}

void ClassWindow::addText(std::string_view text)
{
    // Numbered through the pool, which outlives the window: a paste after a reopen is not "1" again.
    int pastes = 0;
    // With two pasted sources already in the pool, this paste is named 貼り付け 3.
    for (const rw::pool::Source& source : m_pool.sources())
        pastes += source.name.starts_with(kPasteName) ? 1 : 0;
    std::vector<forms::OpenedFile> files(1);
    files[0].name = std::string(kPasteName) + std::to_string(pastes + 1);
    // Cut to one byte past the limit, as an opened file is, so an oversized paste shows as too
    // large, the same way a file does.
    files[0].bytes = std::string(text.substr(0, rw::pool::kMaxSourceBytes + 1));
    addFiles(std::move(files));
}

void ClassWindow::keep()
{
    // Written at once, unlike pump's posted write.
    runtime().keepForReload(forms::Kept::ClassResults, m_pool.KeptText());
}

void ClassWindow::chooseFiles()
{
    runtime().openFiles(window(), "結果のファイルを追加", "結果のファイル (*.csv *.tsv *.txt *.zip)", rw::pool::kMaxSourceBytes,
                        [this](std::vector<forms::OpenedFile> files) { addFiles(std::move(files)); });
}

void ClassWindow::chooseFolder()
{
    runtime().openFolder(window(), "結果のフォルダーを追加", rw::pool::kMaxSourceBytes,
                         [this](std::vector<forms::OpenedFile> files) { addFiles(std::move(files)); });
}

void ClassWindow::paste()
{
    runtime().pasteText(window(), "貼り付けできませんでした。Ctrl+V で貼り付けてください。",
                        [this](std::string text) {
                            // An empty clipboard adds nothing and uses no paste number.
                            if (!text.empty())
                                addText(text);
                        });
}

void ClassWindow::clear()
{
    m_pool.clear();
    refresh();
    // Written so that a reload gives back the cleared pool rather than the earlier one.
    keep();
}

void ClassWindow::copyTable()
{
    // Nothing is copied while the shown mode has no trials, whatever state the menu entry is in.
    if (m_pool.pool(m_mode).trials == 0)
        return;
    runtime().copyText(rw::pool::PooledTable(m_pool, m_mode, '\t'));
}

void ClassWindow::saveTable()
{
    if (m_pool.pool(m_mode).trials == 0)
        return;
    // The mode is fixed now: the table is built only once a place is chosen, and the user may
    // switch options before then.
    const Mode mode = m_mode;
    runtime().saveFile(window(), "表を保存", "クラスの結果", "csv", "CSV ファイル (*.csv)",
                       [this, mode] { return rw::pool::PooledTable(m_pool, mode, ','); });
}

void ClassWindow::show(Mode mode)
{
    // Choosing the mode already shown skips a full redraw.
    if (mode == m_mode)
        return;
    m_mode = mode;
    refresh();
}

void ClassWindow::refreshMenu()
{
    const bool data = m_pool.pool(m_mode).trials > 0;
    for (forms::MenuEntry* entry : m_needData)
        entry->setEnabled(data);
    // Anything read can be cleared, a file that gave nothing too.
    m_clear->setEnabled(!m_pool.sources().empty());
}

void ClassWindow::refresh()
{
    // Order: both readouts, both charts, the list, and then the menu's enabled states.
    const ModePool& p = m_pool.pool(m_mode);
    const rw::pool::Theory& theory = rw::pool::TheoryOf(m_mode);
    if (p.trials == 0) {
        LabelCount->setCaption(std::string(rw::pool::ModeCaption(m_mode)) + "　まだ結果がありません");
        LabelMean->setCaption(m_mode == Mode::Planar ? "距離の平均の期待値　" + decimalText(theory.meanDistance, 2)
                                                     : "｜ｘ｜の平均の期待値　" + decimalText(theory.meanDistance, 2));
    } else {
        LabelCount->setCaption(std::string(rw::pool::ModeCaption(m_mode)) + "　" + count(p.pupils) + " 人　" + count(p.trials) +
                               " 回");
        if (m_mode == Mode::Planar)
            LabelMean->setCaption("距離の平均　" + decimalText(p.MeanDistance(), 2) + "（期待値 " +
                                  decimalText(theory.meanDistance, 2) + "）");
        else
            LabelMean->setCaption("｜ｘ｜の平均　" + decimalText(p.MeanDistance(), 2) + "（期待値 " +
                                  decimalText(theory.meanDistance, 2) + "）　ｘの平均　" + decimalText(p.MeanX(), 2) +
                                  "（期待値 " + decimalText(theory.meanX, 2) + "）");
    }
    drawChart();
    drawMeans();
    drawList();
    refreshMenu();
}

void ClassWindow::drawChart()
{
    forms::Picture& p = *PictureChart;
    const ModePool& pool = m_pool.pool(m_mode);
    const rw::pool::Theory& theory = rw::pool::TheoryOf(m_mode);
    const int classes = classesOf(m_mode);
    const bool marks = !m_theoryHidden && pool.trials > 0;
    p.Cls();

    // The bars fill the width right of a margin for the count numbers.
    const double left = 14;
    // Room on the right for the last boundary's number.
    const double bar = (100 - left - 5) / classes;
    // Starting at 1 keeps scaleTop positive even with no trials, which yOf divides by.
    double top = 1;
    for (int k = 0; k < classes; ++k) {
        top = std::max(top, double(pool.counts[std::size_t(k)]));
        if (marks)
            top = std::max(top, theory.counters[std::size_t(k)] * double(pool.trials));
    }
    const int64_t step = countStep(top);
    // For top = 37: step 10 gives scaleTop 40, so yOf(40) = 16, yOf(20) = 86 - 70 * 20 / 40 = 51
    // and yOf(0) = 86.
    const double scaleTop = double(step) * std::ceil(top / double(step));
    auto yOf = [&](double c) { return kAxisY - (kAxisY - kPlotTop) * c / scaleTop; };
    const forms::Colour ink = kInk;
    // Half a text height, so each number is centred on its tick.
    const double half = p.TextHeight() / 2;

    p.printAt(1, 1, pool.trials > 0 ? "度数（" + count(pool.trials) + " 回）" : "度数");
    if (marks) {
        const std::string legend = "赤：期待度数";
        p.setForeColor(kTheory);
        p.printAt(99 - p.TextWidth(legend), 1, legend);
        p.setForeColor(forms::Colour::windowText());
    }
    const std::string outside = "計数外：" + count(pool.uncounted) + " 回";
    // The count outside all classes, right-aligned one line below the title line.
    p.printAt(99 - p.TextWidth(outside), 1 + p.TextHeight(), outside);

    p.Line({left, kPlotTop - 2}, {left, kAxisY}, ink);
    p.Line({left, kAxisY}, {left + bar * classes, kAxisY}, ink);
    // With step 10 and scaleTop 40, ticks and numbers stand at 10, 20, 30 and 40; 0 is printed on
    // its own below.
    for (int64_t c = step; double(c) <= scaleTop; c += step) {
        const std::string number = count(c);
        p.Line({left - 1, yOf(double(c))}, {left, yOf(double(c))}, ink);
        p.printAt(left - 1.5 - p.TextWidth(number), yOf(double(c)) - half, number);
    }
    p.printAt(left - 1.5 - p.TextWidth("0"), kAxisY - half, "0");

    for (int k = 0; k < classes; ++k) {
        const int64_t n = pool.counts[std::size_t(k)];
        const double x = left + bar * k;
        // A bar covers the middle 76% of its class, and an empty class draws no box at all.
        if (n > 0)
            p.Box({x + bar * 0.12, yOf(double(n))}, {x + bar * 0.88, kAxisY}, kBars, true);
        if (marks) {
            // The theory's share of class k times the trials gives the expected count, drawn as a
            // red line across the full width of the class.
            const double y = yOf(theory.counters[std::size_t(k)] * double(pool.trials));
            p.Line({x, y}, {x + bar, y}, kTheory);
        }
    }

    const auto& numbers = m_mode == Mode::Planar ? std::span<const AxisNumber>(kDistanceNumbers)
                                                 : std::span<const AxisNumber>(kXNumbers);
    for (const AxisNumber& number : numbers)
        p.printAt(left + bar * number.boundary - p.TextWidth(number.text) / 2, kAxisY + 1, number.text);
    const std::string axis = m_mode == Mode::Planar ? "(横軸は原点からの距離)" : "(横軸は最後のｘ座標)";
    p.printAt(99 - p.TextWidth(axis), 99 - p.TextHeight(), axis);
    describeChart();
}

void ClassWindow::describeChart()
{
    const ModePool& pool = m_pool.pool(m_mode);
    const rw::pool::Theory& theory = rw::pool::TheoryOf(m_mode);
    const bool planar = m_mode == Mode::Planar;
    // The heading row, one row per class, and a final row for what fell outside; expected counts
    // use one decimal.
    std::vector<std::vector<std::string>> rows{{planar ? "距離" : "ｘ座標", "度数", "期待度数"}};
    for (int k = 0; k < classesOf(m_mode); ++k)
        rows.push_back({planar ? std::string(rw::kPlanarClassLabels[std::size_t(k)]) : std::to_string(k - rw::kOrigin),
                        count(pool.counts[std::size_t(k)]),
                        decimalText(theory.counters[std::size_t(k)] * double(pool.trials), 1)});
    rows.push_back({"計数外", count(pool.uncounted), decimalText(theory.uncounted * double(pool.trials), 1)});
    window().describe(*PictureChart, "度数", rows);
}

void ClassWindow::drawMeans()
{
    forms::Picture& p = *PictureMeans;
    const ModePool& pool = m_pool.pool(m_mode);
    const rw::pool::Theory& theory = rw::pool::TheoryOf(m_mode);
    const forms::Colour ink = kInk;
    const double half = p.TextHeight() / 2;
    p.Cls();

    // Close enough around the exact mean that the class sees the mean settle; the first few
    // means, which stray further, stand at the edge.
    const double mean = theory.meanDistance;
    // For a mean of 4.2 the scale runs from floor(1.2) = 1 to ceil(7.2) = 8; for 2.5 the low end
    // floor(-0.5) = -1 is raised to 0, giving 0 to 6. Values outside the range are pinned to its
    // edges.
    const double low = std::max(0.0, std::floor(mean - 3));
    const double high = std::ceil(mean + 3);
    auto yOf = [&](double v) { return kAxisY - (kAxisY - kPlotTop) * (std::clamp(v, low, high) - low) / (high - low); };
    // The running-mean plot spans x = 10 to 74, and the pupils' strip x = 80 to 98.
    const double left = 10;
    const double right = 74;
    const double stripLeft = 80;
    const double stripRight = 98;

    p.printAt(1, 1, m_mode == Mode::Planar ? "距離の平均（集めた順）" : "｜ｘ｜の平均（集めた順）");
    const std::string own = "一人ずつの平均";
    p.printAt(std::min(stripLeft, 99 - p.TextWidth(own)), 1 + p.TextHeight(), own);

    p.Line({left, kPlotTop - 2}, {left, kAxisY}, ink);
    p.Line({left, kAxisY}, {stripRight, kAxisY}, ink);
    // One tick and number for each whole value from low to high.
    for (double v = low; v <= high; v += 1) {
        const std::string number = decimalText(v, 0);
        p.Line({left - 1, yOf(v)}, {left, yOf(v)}, ink);
        p.printAt(left - 1.5 - p.TextWidth(number), yOf(v) - half, number);
    }
    if (!m_theoryHidden) {
        p.Line({left, yOf(mean)}, {stripRight, yOf(mean)}, kTheory);
        const std::string legend = "赤：期待値 " + decimalText(mean, 2) + "　緑：平均の 9 割が入る範囲";
        p.setForeColor(kTheory);
        p.printAt(left + 1, 99 - p.TextHeight(), legend);
        p.setForeColor(forms::Colour::windowText());
    }
    const int64_t n = static_cast<int64_t>(pool.measures.size());
    // A screen reader hears what is drawn: with nothing pooled, no mean.
    const auto describeMeans = [&](std::string pooledMean) {
        window().describe(p, "平均",
                          std::vector<std::vector<std::string>>{
                              {"試行", "平均", "期待値"},
                              {count(n), std::move(pooledMean), decimalText(mean, 2)},
                          });
    };
    // With no measures the chart keeps its axes and legend, and the description leaves the mean
    // blank.
    if (n == 0) {
        describeMeans("");
        return;
    }
    p.printAt(left, kAxisY + 1, "1");
    const std::string last = count(n) + " 回";
    p.printAt(right - p.TextWidth(last), kAxisY + 1, last);

    // One point a pixel column: the mean of the first k trials, and the band of k trials.
    const int columns = std::max(2, int((right - left) / p.PixelWidth()));
    double sum = 0;
    int64_t done = 0;
    forms::Point previous{}, bandHigh{}, bandLow{};
    for (int c = 0; c < columns; ++c) {
        // k is the column's share of n, rounded up. With n = 1000 and 320 columns: 4 for the first
        // column and 1000 for the last. With n = 3, many columns repeat a k, and the sum, added to
        // only while done < k, grows only as k does.
        const int64_t k = std::max<int64_t>(1, (n * (c + 1) + columns - 1) / columns);
        for (; done < k; ++done)
            sum += pool.measures[std::size_t(done)];
        const double x = left + (right - left) * c / (columns - 1);
        const forms::Point point{x, yOf(sum / double(k))};
        const double h = rw::pool::NinetyPercentHalfWidth(m_mode, k);
        const forms::Point high1{x, yOf(mean + h)}, low1{x, yOf(mean - h)};
        // Each column from the second on joins the previous column's points to its own.
        if (c > 0) {
            if (!m_theoryHidden) {
                p.Line(bandHigh, high1, kBand);
                p.Line(bandLow, low1, kBand);
            }
            p.Line(previous, point, kBars);
        }
        previous = point;
        bandHigh = high1;
        bandLow = low1;
    }

    // Each pupil's mean, spread across the strip so that equal means stay apart; the band of one
    // pupil's trials beside them.
    const double dot = 0.8;
    for (std::size_t k = 0; k < pool.pupilList.size(); ++k) {
        // Multiples of 0.618034 taken mod 1 spread pupils 0, 1, 2, 3 to 0, 0.618, 0.236 and 0.854
        // of the strip, so neighbours land far apart.
        const double spread = std::fmod(double(k) * 0.618034, 1.0);
        const double x = stripLeft + 2 + (stripRight - stripLeft - 4) * spread;
        const double y = yOf(pool.pupilList[k].mean);
        p.Box({x - dot, y - dot}, {x + dot, y + dot}, kPupils, true);
    }
    if (!m_theoryHidden) {
        // The band for the trials of one run, marked at both edges of the strip.
        const double h = rw::pool::NinetyPercentHalfWidth(m_mode, rw::kTrialsPerRun);
        p.Line({stripLeft, yOf(mean + h)}, {stripLeft, yOf(mean - h)}, kBand);
        p.Line({stripRight, yOf(mean + h)}, {stripRight, yOf(mean - h)}, kBand);
    }

    // The description gives the pooled mean of all measures.
    describeMeans(decimalText(pool.MeanDistance(), 2));
}

std::vector<forms::ListLine> ClassWindow::listLines() const
{
    std::vector<forms::ListLine> lines;
    const auto sources = m_pool.sources();
    // With nothing read, the list only says how to add results.
    if (sources.empty()) {
        lines.push_back({"結果のファイルやフォルダーをここにドロップするか、「ファイルを追加...」で選んでください。", false});
        lines.push_back({"「結果をコピー」でコピーした結果は、Ctrl+V で貼り付けられます（名前の行があってもかまいません）。", false});
        return lines;
    }
    // What counts, in a line a teacher reads at a glance; then what needs a look, then the rest.
    int planar = 0;
    int linear = 0;
    int nothing = 0;
    for (const rw::pool::Source& source : sources) {
        // A source counts as having nothing if it gave no pupil and no duplicate.
        if (source.pupils == 0 && source.duplicates == 0)
            ++nothing;
    }
    for (const rw::pool::Results& r : m_pool.results()) {
        if (r.counts())
            ++(r.mode == Mode::Planar ? planar : linear);
    }
    // One summary line: sources read, pupils counted in each mode, and sources that gave nothing
    // when there are any.
    lines.push_back({"読んだもの " + count(int64_t(sources.size())) + " 件：平面移動 " + count(planar) + " 人・直線移動 " +
                         count(linear) + " 人" + (nothing > 0 ? "　数えたもののない " + count(nothing) + " 件" : ""),
                     false});

    // Each source's lines: one for each pupil's results (the pupil's name, the mode, the trials),
    // and its problems under it.
    const auto linesOf = [&](const rw::pool::Source& source, std::vector<forms::ListLine>& out) {
        bool attention = false;
        std::vector<forms::ListLine> own;
        for (size_t index : source.results) {
            const rw::pool::Results& r = m_pool.results()[index];
            std::string line = r.name + "　" + std::string(rw::pool::ModeCaption(r.mode)) + "　" +
                               count(int64_t(r.trials.size())) + " 回";
            // Where the name came from anywhere but the file's own name, the file too.
            if (!source.name.starts_with(r.name) && !std::string_view(source.name).substr(source.name.find_last_of('/') + 1).starts_with(r.name))
                line += "　" + source.name;
            const bool counted = r.counts();
            if (!counted)
                line = "× " + line;
            own.push_back({line, !counted});
            attention = attention || !counted;
            // Results that have trials but do not count show only where they stand and the line
            // they start on; their problems are skipped.
            if (!counted && !r.trials.empty()) {
                own.push_back({"　　" + m_pool.StandingText(r) + "（" + count(r.line) + " 行目から）", true});
                continue;
            }
            for (const rw::pool::Problem& problem : r.problems) {
                own.push_back({"　　" + rw::pool::ProblemText(problem), true});
                attention = true;
            }
        }
        // A source that gave no results gets a heading line inserted first; its own problems
        // follow the lines of its pupils.
        if (source.results.empty() || !source.problems.empty()) {
            const bool none = source.results.empty();
            if (none)
                own.insert(own.begin(), {"× " + source.name + "　数えたものはありません", true});
            for (const rw::pool::Problem& problem : source.problems)
                own.push_back({"　　" + rw::pool::ProblemText(problem), true});
            attention = true;
        }
        out.insert(out.end(), own.begin(), own.end());
        return attention;
    };
    // Sources that need attention come first, in the order read, then the ones that are fine, all
    // below the summary line.
    std::vector<forms::ListLine> fine;
    for (const rw::pool::Source& source : sources) {
        std::vector<forms::ListLine> own;
        if (linesOf(source, own))
            lines.insert(lines.end(), own.begin(), own.end());
        else
            fine.insert(fine.end(), own.begin(), own.end());
    }
    lines.insert(lines.end(), fine.begin(), fine.end());
    return lines;
}

void ClassWindow::drawList()
{
    const std::vector<forms::ListLine> lines = listLines();
    ListRead->setLines(lines);
}

} // namespace graphs
