#include "graphs/staggerswindow.h"

#include "graphs/chart.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>

namespace graphs {

namespace {

using rw::Field;
using rw::Mode;

constexpr double kButtonPoints = 10.5;
constexpr double kReadoutPoints = 12;
constexpr double kChartPoints = 9;

const forms::Colour kInk = forms::QBColor(0);
const forms::Colour kBars = forms::QBColor(9);
const forms::Colour kTheory = forms::QBColor(12);
// The two fields on the law's chart: the main window's in the blue of its bars, the open field's in
// the red of what theory expects; sqrt(N) in dark green, which reads on the button face.
const forms::Colour kEdged = forms::QBColor(9);
const forms::Colour kOpen = forms::QBColor(12);
const forms::Colour kRoot = forms::QBColor(2);

// The field's caption, as its option says it.
constexpr std::string_view kEdgedCaption = "端あり（画面と同じ）";
constexpr std::string_view kOpenCaption = "端なし";

// What the distribution's chart leaves out at its right end (and, in linear mode, its left): too
// little to see.
constexpr double kTail = 0.001;

// The window, 720 by 560 pixels: within the main window's height, and wide enough for a sentence
// of a pupil's in one line. Beside the main window (whose inner area is 2910, 1485, 9630 wide),
// past its frame, where the screen or the tab has room for both; over it otherwise.
constexpr forms::TwipsRect kWindow{2910, 1965, 10800, 8400};
constexpr forms::TwipsRect kBeside{2910 + 9630 + 240, 1485, 10800, 8400};

forms::TwipsRect placed(const std::optional<forms::TwipsRect>& area)
{
    if (!area)
        return kWindow;
    if (kBeside.left + kBeside.width <= area->left + area->width &&
        kBeside.top + kBeside.height <= area->top + area->height)
        return kBeside;
    // Moved only as far as it must be to be seen whole.
    forms::TwipsRect w = kWindow;
    w.left = std::clamp(w.left, area->left, std::max(area->left, area->left + area->width - w.width));
    w.top = std::clamp(w.top, area->top, std::max(area->top, area->top + area->height - w.height));
    return w;
}

// The controls, in creation order (which is stacking order), their places in twips.
using Window = StaggersWindow;
struct ButtonRow {
    forms::CommandButton* Window::*slot;
    const char* name;
    forms::TwipsRect box;
    const char* caption;
    const char* spoken; // what a screen reader says for a sign, or nullptr
    void (Window::*pressed)();
};
constexpr ButtonRow kButtons[] = {
    {&Window::CommandClose, "CommandClose", {9480, 60, 1200, 420}, "閉じる", nullptr, &Window::Unload},
    {&Window::CommandDown, "CommandDown", {3120, 660, 720, 480}, "-1", "1 回少なくする", &Window::stepDown},
    {&Window::CommandUp, "CommandUp", {3900, 660, 720, 480}, "+1", "1 回多くする", &Window::stepUp},
    {&Window::CommandQuarter, "CommandQuarter", {4800, 660, 720, 480}, "÷4", "4 で割る", &Window::quarter},
    {&Window::CommandTimes4, "CommandTimes4", {5580, 660, 720, 480}, "×4", "4 倍にする", &Window::times4},
    {&Window::CommandTry, "CommandTry", {120, 5820, 1800, 480}, "51 回ためす", nullptr, &Window::tryPupil},
    {&Window::CommandTryClass, "CommandTryClass", {2040, 5820, 1920, 480}, "2040 回ためす", nullptr, &Window::tryClass},
};
struct OptionRow {
    forms::OptionButton* Window::*slot;
    const char* name;
    forms::TwipsRect box;
    std::string_view caption;
    int group; // 0: the mode's, 1: the field's
    Mode mode;
    Field field;
};
constexpr OptionRow kOptions[] = {
    {&Window::OptionPlanar, "OptionPlanar", {120, 60, 1320, 420}, "平面移動", 0, Mode::Planar, Field::Open},
    {&Window::OptionLinear, "OptionLinear", {1500, 60, 1320, 420}, "直線移動", 0, Mode::Linear, Field::Open},
    {&Window::OptionEdged, "OptionEdged", {3240, 60, 2640, 420}, kEdgedCaption, 1, Mode::Planar, Field::Edged},
    {&Window::OptionOpen, "OptionOpen", {5940, 60, 1200, 420}, kOpenCaption, 1, Mode::Planar, Field::Open},
};
struct LabelRow {
    forms::Label* Window::*slot;
    const char* name;
    forms::TwipsRect box;
    double points;
};
constexpr LabelRow kLabels[] = {
    {&Window::LabelStaggers, "LabelStaggers", {120, 660, 1680, 480}, kReadoutPoints},
    {&Window::LabelMean, "LabelMean", {6480, 660, 4200, 480}, kButtonPoints},
    {&Window::LabelSaid, "LabelSaid", {120, 1260, 10560, 480}, kReadoutPoints},
    {&Window::LabelTry, "LabelTry", {4080, 5820, 6600, 480}, kButtonPoints},
};
constexpr forms::TwipsRect kNumberBox{1860, 660, 1140, 480};
struct PictureRow {
    forms::Picture* Window::*slot;
    const char* name;
    forms::TwipsRect box;
};
constexpr PictureRow kPictures[] = {
    {&Window::PictureDistribution, "PictureDistribution", {120, 1860, 5220, 3840}},
    {&Window::PictureLaw, "PictureLaw", {5460, 1860, 5220, 3840}},
    {&Window::PictureTry, "PictureTry", {120, 6420, 10560, 1860}},
};

int lawIndex(Mode mode, Field field)
{
    return (mode == Mode::Planar ? 0 : 2) + (field == Field::Edged ? 0 : 1);
}

// A step of 1, 2 or 5 times a power of ten, at least `least` (a tenth at the least), that cuts
// 0..top into at most `parts` parts.
double niceStep(double top, int parts, double least = 0.1)
{
    for (double power = 0.1;; power *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (factor * power >= least - 1e-9 && top / (factor * power) <= parts + 1e-9)
                return factor * power;
        }
    }
}

std::string count(int64_t n)
{
    return std::to_string(n);
}

// 1, 10, 30, 120 and 480 staggers, the lesson's, with two more among them, in order, up to `most`.
// Precondition: both within 1 to most.
struct Numbers {
    std::array<int, 7> n{};
    int size = 0;
    const int* begin() const { return n.data(); }
    const int* end() const { return n.data() + size; }
    void add(int number)
    {
        if (size == 0 || n[std::size_t(size - 1)] != number)
            n[std::size_t(size++)] = number;
    }
};
Numbers lessonNumbers(int one, int other, int most)
{
    const int extra[] = {std::min(one, other), std::max(one, other)};
    Numbers numbers;
    int e = 0;
    for (int n : {1, 10, StaggersWindow::kFirstStaggers, 120, 480, rw::kMaxStaggers + 1}) {
        for (; e < 2 && extra[e] <= n; ++e)
            numbers.add(extra[e]);
        if (n <= most)
            numbers.add(n);
    }
    return numbers;
}

// The width of a text in the charts' face, in user units, from the face's own advances (a wide
// character 1 em, a digit 0.63, a point and a space about a quarter, other ASCII about a half)
// rather than as the platform measures it: the desktop rounds each advance to a whole pixel and the
// page does not, so a text centred or aligned by its measured width may stand a pixel apart on the
// two, and the replay of a session holds them to the same pixels.
double faceWidth(const forms::Picture& p, std::string_view text)
{
    double ems = 0.0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= 0x80) {
            ems += (c & 0xC0) == 0xC0 ? 1.0 : 0.0; // a wide character's first byte
            continue;
        }
        ems += c >= '0' && c <= '9' ? 0.63 : c == '.' || c == ' ' ? 0.27 : 0.5;
    }
    return ems * kChartPoints * 4 / 3 * p.PixelWidth();
}

// A chart's plot, in its picture's user scale of 100 by 100: the axes' corner at (left, axis), the
// top of the scale at y = top.
struct Plot {
    double left;
    double top;
    double axis;
};

// The bins of a chart's horizontal axis: the classes (planar) or the x (linear) from `first` to
// `last`, each a bar wide from plot.left on.
struct Bins {
    bool planar;
    int first;
    int last;
    double left;
    double bar;

    double leftOf(int k) const { return left + bar * (k - first); }
    // Where a distance (planar) or an x (linear, at the middle of its bar) lies.
    double at(double value) const
    {
        return planar ? left + bar * (value / std::numbers::sqrt2 - first) : left + bar * (value - first + 0.5);
    }
    // The class's lower boundary, j sqrt 2, to one decimal, or the x.
    std::string boundary(int k) const
    {
        return planar ? (k == 0 ? std::string("0") : decimalText(k * std::numbers::sqrt2, 1)) : std::to_string(k);
    }
    // What a screen reader reads for the bin.
    std::string name(int k) const { return planar ? boundary(k) + "〜" + boundary(k + 1) : boundary(k); }
};

// Bars of `heights` (one a bin) and red marks at `marks` (none where empty), on a scale from 0 cut
// into at most `parts` parts of steps of at least `least`, its numbers left of the axis and the
// bins' under it, as far apart as their widths need.
void drawBars(forms::Picture& p, const Plot& plot, const Bins& bins, std::span<const double> heights,
              std::span<const double> marks, int parts, double least)
{
    double top = 0.0;
    for (std::size_t k = 0; k < heights.size(); ++k)
        top = std::max({top, heights[k], marks.empty() ? 0.0 : marks[k]});
    const double step = niceStep(top, parts, least);
    const double scaleTop = std::max(step, step * std::ceil(top / step - 1e-9));
    const auto yOf = [&](double v) { return plot.axis - (plot.axis - plot.top) * v / scaleTop; };
    const double half = p.TextHeight() / 2;
    const double right = bins.leftOf(bins.last + 1);

    p.Line({plot.left, plot.top - 2}, {plot.left, plot.axis}, kInk);
    p.Line({plot.left, plot.axis}, {right, plot.axis}, kInk);
    for (double v = 0; v <= scaleTop + 1e-9; v += step) {
        const std::string number = decimalText(v, step < 1 ? 1 : 0);
        p.Line({plot.left - p.PixelWidth() * 3, yOf(v)}, {plot.left, yOf(v)}, kInk);
        p.printAt(plot.left - p.PixelWidth() * 5 - faceWidth(p, number), yOf(v) - half, number);
    }
    // A bar of a pixel or two keeps no gap.
    const double gap = bins.bar / p.PixelWidth() >= 4 ? bins.bar * 0.12 : 0.0;
    for (int k = bins.first; k <= bins.last; ++k) {
        const std::size_t at = std::size_t(k - bins.first);
        if (heights[at] > 0)
            p.Box({bins.leftOf(k) + gap, yOf(heights[at])}, {bins.leftOf(k + 1) - gap, plot.axis}, kBars, true);
        if (!marks.empty() && marks[at] > 0)
            p.Line({bins.leftOf(k), yOf(marks[at])}, {bins.leftOf(k + 1), yOf(marks[at])}, kTheory);
    }

    const int end = bins.planar ? bins.last + 1 : bins.last;
    const double widest = std::max(faceWidth(p, bins.boundary(bins.first)), faceWidth(p, bins.boundary(end)));
    const double every = (widest + p.PixelWidth() * 8) / bins.bar;
    const int numberStep = int(niceStep(every, 1, 1));
    for (int k = bins.first; k <= end; ++k) {
        if (k % numberStep != 0)
            continue;
        const std::string text = bins.boundary(k);
        const double x = bins.planar ? bins.leftOf(k) : bins.at(k);
        p.Line({x, plot.axis}, {x, plot.axis + p.PixelHeight() * 3}, kInk);
        p.printAt(x - faceWidth(p, text) / 2, plot.axis + p.PixelHeight() * 4, text);
    }
}

// Prints the lines from (x, y) down, each in its colour.
void printLines(forms::Picture& p, double x, double y, std::initializer_list<std::pair<forms::Colour, std::string>> lines)
{
    for (const auto& [colour, text] : lines) {
        p.setForeColor(colour);
        p.printAt(x, y, text);
        y += p.TextHeight();
    }
    p.setForeColor(forms::Colour::windowText());
}

} // namespace

StaggersWindow::StaggersWindow(forms::Runtime& runtime, Mode mode, rw::Generator& generator)
    : forms::Form(runtime, "FormStaggers", kStaggersCaption, placed(runtime.workArea())),
      m_generator(generator), m_mode(mode)
{
    forms::Window& w = window();
    for (const OptionRow& row : kOptions) {
        forms::OptionButton& option = *(this->*row.slot = &w.addOption(row.name, row.box, row.caption, row.group));
        option.setFont(forms::layoutFont(kButtonPoints));
        option.onChosen([this, &row] { row.group == 0 ? choose(row.mode, m_field) : choose(m_mode, row.field); });
    }
    Line1 = &w.addLine("Line1", 0, 540, kWindow.width, 540);
    w.sendToBack(*Line1);
    for (const ButtonRow& row : kButtons) {
        forms::CommandButton& button = *(this->*row.slot = &w.addButton(row.name, row.box, row.caption));
        button.setFont(forms::layoutFont(kButtonPoints));
        if (row.spoken)
            button.setAccessibleName(row.spoken);
        button.onClick([this, pressed = row.pressed] { (this->*pressed)(); });
    }
    for (const LabelRow& row : kLabels) {
        this->*row.slot = &w.addLabel(row.name, row.box);
        (this->*row.slot)->setFont(forms::layoutFont(row.points));
    }
    LabelStaggers->setCaption("ふらつき回数");
    NumberStaggers = &w.addNumberBox("NumberStaggers", kNumberBox, 1, rw::kMaxStaggers);
    NumberStaggers->setFont(forms::layoutFont(kReadoutPoints));
    NumberStaggers->setAccessibleName("ふらつき回数");
    CommandTry->setAccessibleDescription("一人分の 51 回を、まとめてためします");
    CommandTryClass->setAccessibleDescription("クラス 40 人分の 2040 回を、まとめてためします");
    for (const PictureRow& row : kPictures) {
        forms::Picture& picture = *(this->*row.slot = &w.addPicture(row.name, row.box));
        picture.setFont(forms::layoutFont(kChartPoints));
        picture.setForeColor(forms::Colour::windowText());
        picture.setBackColor(forms::Colour::buttonFace());
        picture.setUserScale(100, 100);
    }

    NumberStaggers->onChanged([this](int n) { setStaggers(n); });

    w.addMenuEntry("表をコピー", forms::Shortcut::None, [this] { this->runtime().copyText(meansTable()); });
    struct Saved {
        forms::Picture* picture;
        const char* what;
        const char* stem;
    };
    for (const Saved& saved : {Saved{PictureDistribution, "分布", "ふらつき回数-分布"}, Saved{PictureLaw, "平均", "ふらつき回数-平均"}}) {
        forms::Picture* picture = saved.picture;
        const char* stem = saved.stem;
        const std::string copy = std::string(saved.what) + "のグラフをコピー";
        const std::string save = std::string(saved.what) + "のグラフを保存...";
        w.addMenuSeparator();
        w.addMenuEntry(copy, forms::Shortcut::None, [this, picture, note = "画像をコピーできませんでした。「" + save + "」は使えます。"] {
            this->runtime().copyPicture(*picture, note);
        });
        w.addMenuEntry(save, forms::Shortcut::None, [this, picture, stem] {
            this->runtime().saveFile(window(), "画像を保存", stem, "png", "PNG 画像 (*.png)",
                                     [this, picture] { return this->runtime().picturePng(*picture); });
        });
    }

    forms::Control* const order[] = {OptionPlanar, OptionLinear, OptionEdged,    OptionOpen,    NumberStaggers,
                                     CommandDown,  CommandUp,    CommandQuarter, CommandTimes4, CommandTry,
                                     CommandTryClass, CommandClose};
    w.setTabOrder(order);

    (m_mode == Mode::Planar ? OptionPlanar : OptionLinear)->setValue(true);
    OptionOpen->setValue(true);
    NumberStaggers->setValue(m_staggers);
    // The laws of the mode shown up to 1000 staggers at once, those of the other mode a little at a
    // time between the user's events: a jump to a number not shown yet costs the distribution and
    // the drawing alone. Nothing shown changes for it: the chart still ends at the largest number
    // chosen.
    for (const Field field : {Field::Edged, Field::Open})
        lawOf(m_mode, field).UpTo(m_worked[std::size_t(lawIndex(m_mode, field))] = rw::kMaxStaggers);
    refresh();
    NumberStaggers->SetFocus();
    workOutLaws();
}

void StaggersWindow::workOutLaws()
{
    // A few milliseconds of a slow Chromebook's at most, so that a key or a paint waits no longer.
    constexpr int kStep = 50;
    for (const Mode mode : {m_mode, m_mode == Mode::Planar ? Mode::Linear : Mode::Planar}) {
        // Both fields of a mode step on together: a jump needs both.
        const Field field = m_worked[std::size_t(lawIndex(mode, Field::Edged))] <=
                                    m_worked[std::size_t(lawIndex(mode, Field::Open))]
                                ? Field::Edged
                                : Field::Open;
        int& worked = m_worked[std::size_t(lawIndex(mode, field))];
        if (worked >= rw::kMaxStaggers)
            continue;
        lawOf(mode, field).UpTo(worked = std::min(rw::kMaxStaggers, worked + kStep));
        runtime().post([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.lock())
                workOutLaws();
        });
        return;
    }
}

rw::stats::MeanDistanceLaw& StaggersWindow::lawOf(Mode mode, Field field)
{
    std::unique_ptr<rw::stats::MeanDistanceLaw>& law = m_laws[std::size_t(lawIndex(mode, field))];
    if (!law)
        law = std::make_unique<rw::stats::MeanDistanceLaw>(mode, field);
    return *law;
}

void StaggersWindow::choose(Mode mode, Field field)
{
    if (mode == m_mode && field == m_field)
        return;
    m_mode = mode;
    m_field = field;
    m_trials.clear();
    refresh();
}

void StaggersWindow::setStaggers(int staggers)
{
    staggers = std::clamp(staggers, 1, rw::kMaxStaggers);
    if (NumberStaggers->Value() != staggers)
        NumberStaggers->setValue(staggers);
    if (staggers == m_staggers)
        return;
    m_staggers = staggers;
    m_largest = std::max(m_largest, staggers);
    m_trials.clear();
    refresh();
    window().announce(LabelSaid->Caption());
}

void StaggersWindow::stepDown()
{
    setStaggers(m_staggers - 1);
}

void StaggersWindow::stepUp()
{
    setStaggers(m_staggers + 1);
}

// 30 -> 8 -> 2: the nearest whole number, so that the steps stay a quarter.
void StaggersWindow::quarter()
{
    setStaggers(std::max(1, int(std::lround(m_staggers / 4.0))));
}

void StaggersWindow::times4()
{
    setStaggers(m_staggers * 4);
}

void StaggersWindow::tryPupil()
{
    tryTrials(rw::kTrialsPerRun);
}

void StaggersWindow::tryClass()
{
    tryTrials(kClassTrials);
}

std::span<const double> StaggersWindow::law(Field field)
{
    int& worked = m_worked[std::size_t(lawIndex(m_mode, field))];
    worked = std::max(worked, m_largest);
    return lawOf(m_mode, field).UpTo(m_largest);
}

double StaggersWindow::probability(int k) const
{
    const bool planar = m_mode == Mode::Planar;
    const std::vector<double>& p = planar ? m_theory.distanceClasses : m_theory.finalX;
    const int at = k - (planar ? 0 : m_theory.lowestX);
    return at >= 0 && at < int(p.size()) ? p[std::size_t(at)] : 0.0;
}

void StaggersWindow::refresh()
{
    m_theory = rw::stats::TheoryOf(m_mode, m_field, m_staggers);
    const bool planar = m_mode == Mode::Planar;
    const double mean = m_theory.meanDistance;
    const double mean30 = law(m_field)[kFirstStaggers];
    LabelMean->setCaption(std::string(planar ? "距離の平均　" : "｜ｘ｜の平均　") + decimalText(mean, 2) + "（30 回では " +
                          decimalText(mean30, 2) + "）");
    std::string said = std::to_string(m_staggers) + " 回ふらつくと、平均で " + decimalText(mean, 1) + " ぐらい離れます";
    if (m_staggers != kFirstStaggers)
        said += "（30 回の " + decimalText(mean / mean30, 1) + " 倍）";
    LabelSaid->setCaption(said);

    CommandDown->setEnabled(m_staggers > 1);
    CommandUp->setEnabled(m_staggers < rw::kMaxStaggers);
    CommandQuarter->setEnabled(m_staggers > 1);
    CommandTimes4->setEnabled(m_staggers * 4 <= rw::kMaxStaggers);

    // The distribution's scale fitted to where all but a thousandth of the trials end: the classes
    // from 0, or the x from -R to R; a few at the least, so that a walk of one stagger is not one
    // bar across.
    const int highest = planar ? int(m_theory.distanceClasses.size()) - 1 : m_theory.lowestX + int(m_theory.finalX.size()) - 1;
    int reach = planar ? highest : std::max(-m_theory.lowestX, highest);
    for (double tail = 0.0; reach > 5;) {
        const double last = probability(reach) + (planar ? 0.0 : probability(-reach));
        if (tail + last >= kTail)
            break;
        tail += last;
        --reach;
    }
    m_first = planar ? 0 : -reach;
    m_last = reach;

    drawDistribution();
    drawLaw();
    drawTries();
    runtime().trace("staggers window: drawn " + std::to_string(m_staggers));
}

void StaggersWindow::drawDistribution()
{
    forms::Picture& p = *PictureDistribution;
    const bool planar = m_mode == Mode::Planar;
    const Plot plot{11, 16, 86};
    const Bins bins{planar, m_first, m_last, plot.left, (97 - plot.left) / (m_last - m_first + 1)};
    std::vector<double> percent;
    std::vector<std::vector<std::string>> rows{{planar ? "距離" : "ｘ座標", "%"}};
    for (int k = m_first; k <= m_last; ++k) {
        percent.push_back(probability(k) * 100);
        if (percent.back() > 0)
            rows.push_back({bins.name(k), decimalText(percent.back(), 2)});
    }
    p.Cls();
    const double mean = m_theory.meanDistance;
    p.printAt(1, 1, std::to_string(m_staggers) + " 回ふらついたあとの" + (planar ? "距離" : "ｘ座標") + "（%）");
    const std::string legend = std::string(planar ? "赤：平均 " : "赤：｜ｘ｜の平均 ") + decimalText(mean, 2);
    printLines(p, 1, 1 + p.TextHeight(), {{forms::Colour::windowText(), std::string(m_field == Field::Edged ? kEdgedCaption : kOpenCaption)}});
    printLines(p, 99 - faceWidth(p, legend), 1 + p.TextHeight(), {{kTheory, legend}});
    drawBars(p, plot, bins, percent, {}, 5, 0.1);
    for (double at : {mean, -mean}) {
        p.Line({bins.at(at), plot.top - 2}, {bins.at(at), plot.axis}, kTheory);
        if (planar)
            break;
    }
    const std::string axis = planar ? "(横軸は原点からの距離)" : "(横軸は最後のｘ座標)";
    p.printAt(99 - faceWidth(p, axis), 99 - p.TextHeight(), axis);
    window().describe(p, "分布", rows);
}

void StaggersWindow::drawLaw()
{
    forms::Picture& p = *PictureLaw;
    const bool planar = m_mode == Mode::Planar;
    const std::span<const double> edged = law(Field::Edged);
    const std::span<const double> open = law(Field::Open);
    const int most = m_largest;
    const Plot plot{10, 16, 86};
    const double right = 96;
    p.Cls();

    const double top = std::max({std::sqrt(double(most)), open[std::size_t(most)], edged[std::size_t(most)]});
    const double step = niceStep(top, 5, 1);
    const double scaleTop = step * std::ceil(top / step - 1e-9);
    const auto xOf = [&](double n) { return plot.left + (right - plot.left) * n / most; };
    const auto yOf = [&](double v) { return plot.axis - (plot.axis - plot.top) * v / scaleTop; };
    const double half = p.TextHeight() / 2;

    p.printAt(1, 1, planar ? "ふらつき回数と距離の平均" : "ふらつき回数と｜ｘ｜の平均");
    p.Line({plot.left, plot.top - 2}, {plot.left, plot.axis}, kInk);
    p.Line({plot.left, plot.axis}, {right, plot.axis}, kInk);
    for (double v = 0; v <= scaleTop + 1e-9; v += step) {
        const std::string number = decimalText(v, 0);
        p.Line({plot.left - p.PixelWidth() * 3, yOf(v)}, {plot.left, yOf(v)}, kInk);
        p.printAt(plot.left - p.PixelWidth() * 5 - faceWidth(p, number), yOf(v) - half, number);
    }

    // Each curve a run of pixels a pixel column, from its value at the column before to its value
    // here (the law read between whole numbers of staggers along a straight line), on whole pixel
    // rows; where it is flat, the columns of one row drawn as one line. Whole at any device pixel
    // ratio, where a slanting line is drawn a pixel at a time and snapped apart, and in few lines,
    // which the page fills a box each. sqrt(N) dashed, three columns drawn, three left; the field
    // shown a pixel thicker.
    const int columns = std::max(2, int((right - plot.left) / p.PixelWidth()));
    const double px = p.PixelHeight();
    const auto valueAt = [&](std::span<const double> means, int column) {
        const double n = double(most) * column / columns;
        if (means.empty())
            return std::sqrt(n);
        const std::size_t below = std::size_t(n);
        const double above = below < std::size_t(most) ? means[below + 1] : means[below];
        return means[below] + (n - double(below)) * (above - means[below]);
    };
    const auto curve = [&](std::span<const double> means, forms::Colour colour, bool dashed, int thicker) {
        // The flat stretch not drawn yet: its rows, from its first column's x to its last's.
        long flatTop = 0;
        double flatFrom = 0.0;
        double flatTo = -1.0;
        const auto drawFlat = [&] {
            for (long row = flatTop; flatTo >= flatFrom && row <= flatTop + thicker; ++row)
                p.Line({flatFrom, double(row) * px}, {flatTo, double(row) * px}, colour);
            flatTo = -1.0;
        };
        double before = 0.0;
        for (int c = 1; c <= columns; ++c) {
            const double value = valueAt(means, c);
            const double x = plot.left + (right - plot.left) * c / columns;
            const long high = std::lround(yOf(std::max(before, value)) / px) - thicker;
            const long low = std::lround(yOf(std::min(before, value)) / px);
            before = value;
            if (dashed && c % 6 >= 3) {
                drawFlat();
            } else if (low - high == thicker) {
                if (flatTo < flatFrom || high != flatTop) {
                    drawFlat();
                    flatTop = high;
                    flatFrom = x;
                }
                flatTo = x;
            } else {
                drawFlat();
                p.Line({x, double(high) * px}, {x, double(low) * px}, colour);
            }
        }
        drawFlat();
    };
    curve({}, kRoot, true, 0);
    for (const Field field : {Field::Edged, Field::Open})
        curve(field == Field::Edged ? edged : open, field == Field::Edged ? kEdged : kOpen, false, field == m_field ? 1 : 0);

    // What the class compares: 30 staggers and the number chosen, on the field shown; each said
    // above and left of its dot, where a rising curve leaves room, or right of it near the axis.
    const std::span<const double> shown = m_field == Field::Edged ? edged : open;
    const forms::Colour shownColour = m_field == Field::Edged ? kEdged : kOpen;
    const double dot = p.PixelWidth() * 3;
    for (int n : {kFirstStaggers, m_staggers}) {
        const double x = xOf(n);
        const double y = yOf(shown[std::size_t(n)]);
        p.Box({x - dot, y - dot * 0.6}, {x + dot, y + dot * 0.6}, shownColour, true);
        const std::string text = std::to_string(n) + " 回：" + decimalText(shown[std::size_t(n)], 2);
        const double width = faceWidth(p, text);
        p.printAt(x - width - 1 >= plot.left + 1 ? x - width - 1 : x + 1.5, std::max(plot.top, y - p.TextHeight() - 0.5), text);
    }
    printLines(p, plot.left + 2, plot.top - 2,
               {{kEdged, "青：" + std::string(kEdgedCaption)},
                {kOpen, "赤：" + std::string(kOpenCaption)},
                {kRoot, "緑：√N"}});

    // The numbers under the axis: the largest, then 30 times 1, 4, 16 where they fit, then 0.
    std::vector<std::pair<double, double>> placed;
    for (int n : {most, 480, 120, kFirstStaggers, 0}) {
        const std::string text = std::to_string(n);
        const double from = xOf(n) - faceWidth(p, text) / 2;
        const double to = from + faceWidth(p, text);
        if (n > most || std::any_of(placed.begin(), placed.end(), [&](const auto& s) { return from < s.second + 1 && to > s.first - 1; }))
            continue;
        placed.emplace_back(from, to);
        p.Line({xOf(n), plot.axis}, {xOf(n), plot.axis + p.PixelHeight() * 3}, kInk);
        p.printAt(from, plot.axis + p.PixelHeight() * 4, text);
    }
    const std::string axis = "(横軸はふらつき回数)";
    p.printAt(99 - faceWidth(p, axis), 99 - p.TextHeight(), axis);

    std::vector<std::vector<std::string>> rows{{"ふらつき回数", std::string(kEdgedCaption), std::string(kOpenCaption), "√N"}};
    for (int n : lessonNumbers(m_staggers, most, most))
        rows.push_back({std::to_string(n), decimalText(edged[std::size_t(n)], 2), decimalText(open[std::size_t(n)], 2),
                        decimalText(std::sqrt(double(n)), 2)});
    window().describe(p, planar ? "距離の平均" : "｜ｘ｜の平均", rows);
}

void StaggersWindow::tryTrials(int trials)
{
    assert(trials > 0);
    m_trials.assign(std::size_t(trials), rw::WalkEnd{});
    rw::MakeTrials(m_mode, m_field, m_staggers, m_generator, m_trials);
    drawTries();
    window().announce(LabelTry->Caption());
}

void StaggersWindow::drawTries()
{
    forms::Picture& p = *PictureTry;
    const bool planar = m_mode == Mode::Planar;
    p.Cls();
    if (m_trials.empty()) {
        LabelTry->setCaption("まだためしていません");
        p.printAt(2, 40, "「51 回ためす」「2040 回ためす」で、" + std::to_string(m_staggers) + " 回のふらつきを、まとめてためします。");
        window().describe(p, "ためした度数", std::vector<std::vector<std::string>>{});
        return;
    }

    // Each trial in its class (planar) or at its x (linear), as the distribution's chart shows them,
    // its bars under the distribution's.
    std::vector<double> counts(std::size_t(m_last - m_first + 1));
    std::vector<double> expected;
    int64_t outside = 0;
    double sum = 0.0;
    for (const rw::WalkEnd& end : m_trials) {
        const int dx = end.x - rw::kOrigin;
        const int dy = end.y - rw::kOrigin;
        const int k = planar ? rw::stats::DistanceClassOfSquare(int64_t(dx) * dx + int64_t(dy) * dy) : dx;
        sum += planar ? std::sqrt(double(dx * dx + dy * dy)) : std::abs(dx);
        if (k < m_first || k > m_last)
            ++outside;
        else
            ++counts[std::size_t(k - m_first)];
    }
    const int64_t n = int64_t(m_trials.size());
    LabelTry->setCaption("ためした " + count(n) + " 回の" + (planar ? "距離の平均　" : "｜ｘ｜の平均　") +
                         decimalText(sum / double(n), 2) + "（期待値 " + decimalText(m_theory.meanDistance, 2) + "）");

    // The distribution's picture is half as wide as this one.
    const double across = double(kPictures[0].box.width) / kPictures[2].box.width;
    const Plot plot{11 * across, 22, 78};
    const Bins bins{planar, m_first, m_last, plot.left, (97 - 11) * across / (m_last - m_first + 1)};
    std::vector<std::vector<std::string>> rows{{planar ? "距離" : "ｘ座標", "度数", "期待度数"}};
    for (int k = m_first; k <= m_last; ++k) {
        expected.push_back(probability(k) * double(n));
        if (counts[expected.size() - 1] > 0 || expected.back() >= 0.05)
            rows.push_back({bins.name(k), count(int64_t(counts[expected.size() - 1])), decimalText(expected.back(), 1)});
    }
    rows.push_back({"範囲外", count(outside), ""});
    drawBars(p, plot, bins, counts, expected, 3, 1);
    printLines(p, bins.leftOf(m_last + 1) + 3, plot.top - 4,
               {{forms::Colour::windowText(), "ためした " + count(n) + " 回の度数"},
                {kTheory, "赤：期待度数"},
                {forms::Colour::windowText(), "範囲外：" + count(outside) + " 回"}});
    window().describe(p, "ためした度数", rows);
}

std::string StaggersWindow::meansTable()
{
    const bool planar = m_mode == Mode::Planar;
    const int largest = m_largest;
    m_largest = rw::kMaxStaggers;
    const std::span<const double> edged = law(Field::Edged);
    const std::span<const double> open = law(Field::Open);
    m_largest = largest;
    std::string table = std::string(planar ? "平面移動　距離の平均の期待値\n" : "直線移動　｜ｘ｜の平均の期待値\n") +
                        "ふらつき回数\t" + std::string(kEdgedCaption) + "\t" + std::string(kOpenCaption) + "\t√N\n";
    for (int n : lessonNumbers(m_staggers, rw::kMaxStaggers, rw::kMaxStaggers))
        table += std::to_string(n) + "\t" + decimalText(edged[std::size_t(n)], 2) + "\t" + decimalText(open[std::size_t(n)], 2) +
                 "\t" + decimalText(std::sqrt(double(n)), 2) + "\n";
    return table;
}

} // namespace graphs
