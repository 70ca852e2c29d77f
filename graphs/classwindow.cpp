#include "graphs/classwindow.h"

#include "engine/walkrule.h"
#include "graphs/chart.h"
#include "pool/reporttext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

namespace graphs {

namespace {

using rw::Mode;
using rw::pool::ModePool;

constexpr double kButtonPoints = 10.5;
constexpr double kReadoutPoints = 12;
constexpr double kChartPoints = 9;

// Where both charts draw, in their user scale of 100 units down: the plot from y = 16 (its top)
// to the axis at y = 86, the texts above and below.
constexpr double kPlotTop = 16;
constexpr double kAxisY = 86;

// The axes in black, as the main window's charts draw them; texts in the platform's text colour.
const forms::Colour kInk = forms::QBColor(0);
const forms::Colour kBars = forms::QBColor(9);
const forms::Colour kTheory = forms::QBColor(12);
const forms::Colour kBand = forms::QBColor(10);
const forms::Colour kPupils = forms::QBColor(1);

std::string count(int64_t n)
{
    return std::to_string(n);
}

int classesOf(Mode mode)
{
    return mode == Mode::Planar ? rw::kPlanarClasses : rw::kCounterCount;
}

// A step of 1, 2 or 5 times a power of ten that cuts 0..top into at most five parts.
int64_t countStep(double top)
{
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
constexpr std::array<AxisNumber, 8> kDistanceNumbers{{
    {1, "1.4"}, {3, "4.2"}, {5, "7.0"}, {7, "9.8"}, {9, "12.6"}, {11, "15.4"}, {13, "18.2"}, {15, "21.0"},
}};
constexpr std::array<AxisNumber, 7> kXNumbers{{
    {0.5, "-15"}, {5.5, "-10"}, {10.5, "-5"}, {15.5, "0"}, {20.5, "5"}, {25.5, "10"}, {30.5, "15"},
}};

} // namespace

ClassWindow::ClassWindow(forms::Runtime& runtime, rw::pool::ClassPool& pool)
    : forms::Form(runtime, "FormClass", kClassCaption, {2910, 1965, 9630, 8220}), m_pool(pool)
{
    forms::Window& w = window();
    CommandAdd = &w.addButton("CommandAdd", {120, 60, 1800, 420}, "ファイルを追加...");
    CommandPaste = &w.addButton("CommandPaste", {2040, 60, 1200, 420}, "貼り付け");
    OptionPlanar = &w.addOption("OptionPlanar", {3480, 60, 1440, 420}, "平面移動");
    OptionLinear = &w.addOption("OptionLinear", {5040, 60, 1440, 420}, "直線移動");
    CommandClose = &w.addButton("CommandClose", {8310, 60, 1200, 420}, "閉じる");
    Line1 = &w.addLine("Line1", 0, 540, 9630, 540);
    w.sendToBack(*Line1);
    LabelCount = &w.addLabel("LabelCount", {120, 660, 9390, 420});
    LabelMean = &w.addLabel("LabelMean", {120, 1140, 9390, 420});
    PictureChart = &w.addPicture("PictureChart", {120, 1680, 4635, 4200});
    PictureMeans = &w.addPicture("PictureMeans", {4875, 1680, 4635, 4200});
    PictureList = &w.addPicture("PictureList", {120, 6000, 9390, 2100});

    for (forms::CommandButton* button : {CommandAdd, CommandPaste, CommandClose})
        button->setFont(forms::layoutFont(kButtonPoints));
    for (forms::OptionButton* option : {OptionPlanar, OptionLinear})
        option->setFont(forms::layoutFont(kButtonPoints));
    for (forms::Label* label : {LabelCount, LabelMean})
        label->setFont(forms::layoutFont(kReadoutPoints));
    for (forms::Picture* picture : {PictureChart, PictureMeans, PictureList}) {
        picture->setFont(forms::layoutFont(kChartPoints));
        picture->setForeColor(forms::Colour::windowText());
        picture->setBackColor(forms::Colour::buttonFace());
    }
    PictureChart->setUserScale(100, 100);
    PictureMeans->setUserScale(100, 100);
    // About a unit a pixel: the list's lines are as many as its height holds.
    PictureList->setUserScale(624, 138);

    CommandAdd->onClick([this] { chooseFiles(); });
    CommandPaste->onClick([this] { paste(); });
    CommandClose->onClick([this] { Unload(); });
    OptionPlanar->onChosen([this] { show(Mode::Planar); });
    OptionLinear->onChosen([this] { show(Mode::Linear); });

    w.addMenuEntry("ファイルを追加...", forms::Shortcut::Open, [this] { chooseFiles(); });
    w.addMenuEntry("貼り付け", forms::Shortcut::Paste, [this] { paste(); });
    w.addMenuSeparator();
    w.addMenuCheck("理論値を隠す", [this](bool hidden) {
        m_theoryHidden = hidden;
        refresh();
    });
    w.addMenuSeparator();
    m_needData.push_back(&w.addMenuEntry("表をコピー", forms::Shortcut::Copy, [this] { copyTable(); }));
    m_needData.push_back(&w.addMenuEntry("表を保存...", forms::Shortcut::Save, [this] { saveTable(); }));
    m_needData.push_back(&w.addMenuEntry("度数のグラフをコピー", forms::Shortcut::None, [this] {
        this->runtime().copyPicture(*PictureChart, "画像をコピーできませんでした。「度数のグラフを保存...」は使えます。");
    }));
    m_needData.push_back(&w.addMenuEntry("度数のグラフを保存...", forms::Shortcut::None, [this] {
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
    w.addMenuEntry("読んだもののリストをコピー", forms::Shortcut::None, [this] {
        std::string text;
        for (const std::string& line : listLines())
            text += line + "\n";
        this->runtime().copyText(text);
    });
    w.addMenuSeparator();
    m_needData.push_back(&w.addMenuEntry("すべて消す", forms::Shortcut::None, [this] { clear(); }));
    w.onMenuAboutToShow([this] { refreshMenu(); });

    w.onDropFiles(rw::pool::kMaxSourceBytes, [this](std::vector<forms::OpenedFile> files) { addFiles(std::move(files)); });

    forms::Control* const order[] = {CommandAdd, CommandPaste, OptionPlanar, OptionLinear, CommandClose};
    w.setTabOrder(order);

    // The mode with data, the planar one while there is none or both have some.
    const bool onlyLinear = m_pool.pool(Mode::Planar).trials == 0 && m_pool.pool(Mode::Linear).trials > 0;
    m_mode = onlyLinear ? Mode::Linear : Mode::Planar;
    (m_mode == Mode::Planar ? OptionPlanar : OptionLinear)->setValue(true);
    refresh();
    CommandAdd->SetFocus();
}

void ClassWindow::addFiles(std::vector<forms::OpenedFile> files)
{
    runtime().trace("class window: " + std::to_string(files.size()) + " sources to read");
    for (const forms::OpenedFile& file : files) {
        if (!file.error.empty())
            m_pool.addUnread(file.name, file.error);
        else
            m_pool.add(file.name, file.bytes);
    }
    // Show the mode that has just received data when the shown one has none.
    const Mode other = m_mode == Mode::Planar ? Mode::Linear : Mode::Planar;
    if (m_pool.pool(m_mode).trials == 0 && m_pool.pool(other).trials > 0) {
        m_mode = other;
        (m_mode == Mode::Planar ? OptionPlanar : OptionLinear)->setValue(true);
    }
    refresh();
    runtime().trace("class window: drawn");
    if (!files.empty())
        window().announce(std::string(LabelCount->Caption()) + "　" + LabelMean->Caption());
}

void ClassWindow::addText(std::string_view text)
{
    forms::OpenedFile pasted;
    pasted.name = "貼り付け " + std::to_string(++m_pastes);
    pasted.bytes = std::string(text.substr(0, rw::pool::kMaxSourceBytes + 1));
    std::vector<forms::OpenedFile> files;
    files.push_back(std::move(pasted));
    addFiles(std::move(files));
}

void ClassWindow::chooseFiles()
{
    runtime().openFiles(window(), "結果のファイルを追加", "結果のファイル (*.csv *.tsv *.txt)", rw::pool::kMaxSourceBytes,
                        [this](std::vector<forms::OpenedFile> files) { addFiles(std::move(files)); });
}

void ClassWindow::paste()
{
    runtime().pasteText(window(), "貼り付けできませんでした。Ctrl+V で貼り付けてください。",
                        [this](std::string text) {
                            if (!text.empty())
                                addText(text);
                        });
}

void ClassWindow::clear()
{
    m_pool.clear();
    m_pastes = 0;
    refresh();
}

void ClassWindow::copyTable()
{
    if (m_pool.pool(m_mode).trials == 0)
        return;
    runtime().copyText(rw::pool::PooledTable(m_pool, m_mode, '\t'));
}

void ClassWindow::saveTable()
{
    if (m_pool.pool(m_mode).trials == 0)
        return;
    const Mode mode = m_mode;
    runtime().saveFile(window(), "表を保存", "クラスの結果", "csv", "CSV ファイル (*.csv)",
                       [this, mode] { return rw::pool::PooledTable(m_pool, mode, ','); });
}

void ClassWindow::show(Mode mode)
{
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
}

void ClassWindow::refresh()
{
    const ModePool& p = m_pool.pool(m_mode);
    const rw::pool::Theory& theory = rw::pool::TheoryOf(m_mode);
    if (p.trials == 0) {
        LabelCount->setCaption(std::string(rw::pool::ModeCaption(m_mode)) + "　まだ結果がありません");
        LabelMean->setCaption(m_mode == Mode::Planar ? "距離の平均の理論値　" + decimalText(theory.meanDistance, 2)
                                                     : "｜ｘ｜の平均の理論値　" + decimalText(theory.meanDistance, 2));
    } else {
        LabelCount->setCaption(std::string(rw::pool::ModeCaption(m_mode)) + "　" + count(p.pupils) + " 人　" + count(p.trials) +
                               " 回");
        if (m_mode == Mode::Planar)
            LabelMean->setCaption("距離の平均　" + decimalText(p.MeanDistance(), 2) + "（理論値 " +
                                  decimalText(theory.meanDistance, 2) + "）");
        else
            LabelMean->setCaption("｜ｘ｜の平均　" + decimalText(p.MeanDistance(), 2) + "（理論値 " +
                                  decimalText(theory.meanDistance, 2) + "）　ｘの平均　" + decimalText(p.MeanX(), 2) +
                                  "（理論値 " + decimalText(theory.meanX, 2) + "）");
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
    double top = 1;
    for (int k = 0; k < classes; ++k) {
        top = std::max(top, double(pool.counts[std::size_t(k)]));
        if (marks)
            top = std::max(top, theory.counters[std::size_t(k)] * double(pool.trials));
    }
    const int64_t step = countStep(top);
    const double scaleTop = double(step) * std::ceil(top / double(step));
    auto yOf = [&](double c) { return kAxisY - (kAxisY - kPlotTop) * c / scaleTop; };
    const forms::Colour ink = kInk;
    const double half = p.TextHeight() / 2;

    p.printAt(1, 1, pool.trials > 0 ? "度数（" + count(pool.trials) + " 回）" : "度数");
    if (marks) {
        const std::string legend = "赤：理論値";
        p.setForeColor(kTheory);
        p.printAt(99 - p.TextWidth(legend), 1, legend);
        p.setForeColor(forms::Colour::windowText());
    }
    const std::string outside = "階級の外：" + count(pool.uncounted) + " 回";
    p.printAt(99 - p.TextWidth(outside), 1 + p.TextHeight(), outside);

    p.Line({left, kPlotTop - 2}, {left, kAxisY}, ink);
    p.Line({left, kAxisY}, {left + bar * classes, kAxisY}, ink);
    for (int64_t c = step; double(c) <= scaleTop; c += step) {
        const std::string number = count(c);
        p.Line({left - 1, yOf(double(c))}, {left, yOf(double(c))}, ink);
        p.printAt(left - 1.5 - p.TextWidth(number), yOf(double(c)) - half, number);
    }
    p.printAt(left - 1.5 - p.TextWidth("0"), kAxisY - half, "0");

    for (int k = 0; k < classes; ++k) {
        const int64_t n = pool.counts[std::size_t(k)];
        const double x = left + bar * k;
        if (n > 0)
            p.Box({x + bar * 0.12, yOf(double(n))}, {x + bar * 0.88, kAxisY}, kBars, true);
        if (marks) {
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
    std::vector<std::vector<std::string>> rows{{planar ? "距離" : "ｘ座標", "度数", "理論値"}};
    for (int k = 0; k < classesOf(m_mode); ++k)
        rows.push_back({planar ? std::string(rw::kPlanarClassLabels[std::size_t(k)]) : std::to_string(k - rw::kOrigin),
                        count(pool.counts[std::size_t(k)]),
                        decimalText(theory.counters[std::size_t(k)] * double(pool.trials), 1)});
    rows.push_back({"階級の外", count(pool.uncounted), decimalText(theory.uncounted * double(pool.trials), 1)});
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
    const double low = std::max(0.0, std::floor(mean - 3));
    const double high = std::ceil(mean + 3);
    auto yOf = [&](double v) { return kAxisY - (kAxisY - kPlotTop) * (std::clamp(v, low, high) - low) / (high - low); };
    const double left = 10;
    const double right = 74;
    const double stripLeft = 80;
    const double stripRight = 98;

    p.printAt(1, 1, m_mode == Mode::Planar ? "距離の平均（集めた順）" : "｜ｘ｜の平均（集めた順）");
    const std::string own = "一人ずつの平均";
    p.printAt(std::min(stripLeft, 99 - p.TextWidth(own)), 1 + p.TextHeight(), own);

    p.Line({left, kPlotTop - 2}, {left, kAxisY}, ink);
    p.Line({left, kAxisY}, {stripRight, kAxisY}, ink);
    for (double v = low; v <= high; v += 1) {
        const std::string number = decimalText(v, 0);
        p.Line({left - 1, yOf(v)}, {left, yOf(v)}, ink);
        p.printAt(left - 1.5 - p.TextWidth(number), yOf(v) - half, number);
    }
    if (!m_theoryHidden) {
        p.Line({left, yOf(mean)}, {stripRight, yOf(mean)}, kTheory);
        const std::string legend = "赤：理論値 " + decimalText(mean, 2) + "　緑：9 割の平均が入るはば";
        p.setForeColor(kTheory);
        p.printAt(left + 1, 99 - p.TextHeight(), legend);
        p.setForeColor(forms::Colour::windowText());
    }
    const int64_t n = static_cast<int64_t>(pool.measures.size());
    // A screen reader hears what is drawn: with nothing pooled, no mean.
    const auto describeMeans = [&](std::string pooledMean) {
        window().describe(p, "平均",
                          std::vector<std::vector<std::string>>{
                              {"試行", "平均", "理論値"},
                              {count(n), std::move(pooledMean), decimalText(mean, 2)},
                          });
    };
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
        const int64_t k = std::max<int64_t>(1, (n * (c + 1) + columns - 1) / columns);
        for (; done < k; ++done)
            sum += pool.measures[std::size_t(done)];
        const double x = left + (right - left) * c / (columns - 1);
        const forms::Point point{x, yOf(sum / double(k))};
        const double h = rw::pool::NinetyPercentHalfWidth(m_mode, k);
        const forms::Point high1{x, yOf(mean + h)}, low1{x, yOf(mean - h)};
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
        const double spread = std::fmod(double(k) * 0.618034, 1.0);
        const double x = stripLeft + 2 + (stripRight - stripLeft - 4) * spread;
        const double y = yOf(pool.pupilList[k].mean);
        p.Box({x - dot, y - dot}, {x + dot, y + dot}, kPupils, true);
    }
    if (!m_theoryHidden) {
        const double h = rw::pool::NinetyPercentHalfWidth(m_mode, rw::kTrialsPerRun);
        p.Line({stripLeft, yOf(mean + h)}, {stripLeft, yOf(mean - h)}, kBand);
        p.Line({stripRight, yOf(mean + h)}, {stripRight, yOf(mean - h)}, kBand);
    }

    describeMeans(decimalText(pool.MeanDistance(), 2));
}

std::vector<std::string> ClassWindow::listLines() const
{
    std::vector<std::string> lines;
    const auto sources = m_pool.sources();
    if (sources.empty()) {
        lines.emplace_back("結果のファイルをここにドロップするか、「ファイルを追加...」で選んでください。");
        lines.emplace_back("「結果をコピー」でコピーした結果は、Ctrl+V で貼り付けられます。");
        return lines;
    }
    int problems = 0;
    for (const rw::pool::Source& source : sources)
        problems += source.problems.empty() && source.duplicates == 0 ? 0 : 1;
    lines.push_back("読んだもの：" + count(int64_t(sources.size())) + " 件" +
                    (problems > 0 ? "（うち " + count(problems) + " 件に注意）" : ""));
    // The sources with something to say first: what a teacher has to look at.
    std::vector<const rw::pool::Source*> ordered;
    for (const rw::pool::Source& source : sources)
        ordered.push_back(&source);
    std::stable_partition(ordered.begin(), ordered.end(), [](const rw::pool::Source* s) {
        return !s->problems.empty() || s->duplicates > 0;
    });
    for (const rw::pool::Source* source : ordered) {
        std::string line = source->name + "　";
        if (source->mode)
            line += std::string(rw::pool::ModeCaption(*source->mode)) + "　" + count(source->pupils) + " 人　" +
                    count(source->trials) + " 回";
        else
            line += "数えたものはありません";
        lines.push_back(std::move(line));
        for (const rw::pool::Problem& problem : source->problems)
            lines.push_back("　　" + rw::pool::ProblemText(problem));
    }
    return lines;
}

void ClassWindow::drawList()
{
    forms::Picture& p = *PictureList;
    p.Cls();
    const std::vector<std::string> lines = listLines();
    const int room = std::max(1, int(p.ScaleHeight() / p.TextHeight()));
    const std::size_t shown = lines.size() <= std::size_t(room) ? lines.size() : std::size_t(room - 1);
    for (std::size_t k = 0; k < shown; ++k) {
        p.setCurrentX(p.TextWidth("　"));
        p.Print(lines[k]);
    }
    if (shown < lines.size()) {
        p.setCurrentX(p.TextWidth("　"));
        p.Print("ほか " + count(int64_t(lines.size() - shown)) + " 行（メニューの「読んだもののリストをコピー」で全部読めます）");
    }
    std::vector<std::vector<std::string>> rows{{"読んだもの"}};
    for (const std::string& line : lines)
        rows.push_back({line});
    window().describe(p, "読んだもの", rows);
}

} // namespace graphs
