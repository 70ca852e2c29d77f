#include "app/form1.h"

#include "app/pixelart.h"
#include "engine/numbertext.h"
#include "help/exitquestion.h"
#include "help/mmcontrol.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/picturearea.h"
#include "ui/walkfield.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

#include <cassert>
#include <string_view>
#include <variant>

namespace app {
namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// ---------------------------------------------------------------------------------------------
// The fixed controls. The kind of each control is the type of the member it goes into.

using Slot = std::variant<QPushButton* Form1::*, QRadioButton* Form1::*, ui::BorderedLabel* Form1::*,
                          ui::PictureArea* Form1::*, SpritePicture* Form1::*, ui::LineControl* Form1::*>;

constexpr QRgb kDefaultColour = 0; // the platform's colour for that kind of control
constexpr double kDefaultFont = 0.0;

enum StartFlag : unsigned { kNone = 0, kDisabled = 1, kHidden = 2, kSelected = 4 };

struct ControlRow {
    const char* name;
    Slot slot;
    // Twips from the window's inner area; for the sprite, from the walk field's inner area. A line
    // runs from (left, top) to (left + width, top + height).
    ui::TwipsRect box;
    const char* caption;
    double pointSize;
    bool bold;
    QRgb back;
    QRgb fore;
    unsigned start;
};

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Creation order is stacking order. Line1 comes first so that the top row's buttons and banner
// cover it where they overlap its pixel row; it shows only in the gaps between them.
const ControlRow kLayout[] = {
    {"Line1", &Form1::Line1, {0, 360, 9720, 0}, "", kDefaultFont, false, kDefaultColour, kDefaultColour, kNone},
    {"Command3", &Form1::Command3, {0, 0, 855, 375}, "終了", kDefaultFont, false, kDefaultColour, kDefaultColour, kNone},
    {"Label70", &Form1::Label70, {2040, 0, 5535, 375}, "酔っぱらいの足どり(ランダムウォーク)", 15.75, true,
     qRgb(0, 255, 0), kDefaultColour, kNone},
    {"Command8", &Form1::Command8, {7920, 0, 855, 375}, "HELP", kDefaultFont, false, kDefaultColour, kDefaultColour, kNone},
    {"Command4", &Form1::Command4, {8760, 0, 855, 375}, "初期化", kDefaultFont, false, kDefaultColour, kDefaultColour,
     kDisabled},

    {"Picture1", &Form1::Picture1, {2880, 5280, 3975, 3375}, "", kDefaultFont, false, kBlack, kWhite, kNone},
    {"Picture2", &Form1::Picture2, {1631, 1243, 615, 630}, "", kDefaultFont, false, kDefaultColour, kDefaultColour, kNone},

    {"Label5", &Form1::Label5, {480, 5400, 1935, 375}, "ふらつき回数", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label6", &Form1::Label6, {840, 5880, 1215, 975}, "", 45.0, true, kWhite, kDefaultColour, kNone},
    {"Label75", &Form1::Label75, {480, 7200, 1935, 375}, "距離の平均", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label74", &Form1::Label74, {840, 7680, 1215, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label71", &Form1::Label71, {7200, 5400, 735, 375}, "第", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label72", &Form1::Label72, {7920, 5400, 615, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label73", &Form1::Label73, {8520, 5400, 735, 375}, "回目", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label1", &Form1::Label1, {2880, 8760, 975, 375}, "ｘ＝", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label2", &Form1::Label2, {3840, 8760, 855, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label3", &Form1::Label3, {5040, 8760, 975, 375}, "ｙ＝", 14.25, true, kWhite, kDefaultColour, kNone},
    {"Label4", &Form1::Label4, {6000, 8760, 855, 375}, "", 14.25, true, kWhite, kDefaultColour, kNone},

    {"Label76", &Form1::Label76, {7080, 6120, 2295, 495}, "　クリック後、開始までに、少し時間がかかります．．．", 9.75, false,
     qRgb(255, 255, 0), kBlack, kNone},
    {"Command6", &Form1::Command6, {7440, 6600, 1575, 615}, "実験開始", 12.0, false, kDefaultColour, kDefaultColour, kNone},
    {"Command7", &Form1::Command7, {7440, 7320, 1575, 615}, "実験停止", 12.0, false, kDefaultColour, kDefaultColour, kNone},
    {"Command5", &Form1::Command5, {720, 8400, 1455, 615}, "グラフ表示", 11.25, false, kDefaultColour, kDefaultColour, kNone},
    {"Option1", &Form1::Option1, {7560, 8160, 1215, 255}, "平面移動", 11.25, false, kDefaultColour, kDefaultColour,
     kSelected},
    {"Option2", &Form1::Option2, {7560, 8640, 1215, 255}, "直線移動", 11.25, false, kDefaultColour, kDefaultColour, kNone},

    {"Command1", &Form1::Command1, {2160, 5880, 615, 495}, "実験開始", 12.0, false, kDefaultColour, kDefaultColour, kHidden},
    {"Command2", &Form1::Command2, {2160, 6360, 615, 495}, "実験準備", 12.0, false, kDefaultColour, kDefaultColour, kHidden},
};

// The walk field: 36 units across and 40 down its inner area.
constexpr double kFieldUnitsWide = 36.0;
constexpr double kFieldUnitsHigh = 40.0;

// ---------------------------------------------------------------------------------------------
// The result table: three blocks of 17 trials, each with a row of trial numbers and the rows
// xz, yz and kr, every row led by a heading.

constexpr int kBlockTrials = 17;
constexpr int kRows = 4;
constexpr int kCellWidth = 495;
constexpr int kWideCellWidth = 615; // reaches 120 twips into the cell to its right
constexpr int kCellHeight = 375;
constexpr ui::TwipsRect kHeadingBox{120, 0, 1215, 375}; // top set per row

constexpr int rowTop(int block, int row)
{
    return 480 + 1560 * block + 360 * row;
}

// Cells are 480 apart but 495 wide, so neighbours share their border line.
constexpr int cellLeft(int column)
{
    return 1320 + 480 * column;
}

constexpr bool isWideCell(int trial)
{
    return trial == 41 || trial == 47 || trial == 50;
}

constexpr const char* kHeadingCaptions[kRows] = {"回　数", "ｘ座標", "ｙ座標", "距　離"};
// Per row: the label array of its cells, and what a screen reader says for a cell before the trial.
constexpr const char* kArrayNames[kRows] = {"", "xz", "yz", "kr"};
constexpr const char* kCellSpeech[kRows] = {"", "ｘ座標", "ｙ座標", "距離"};

constexpr int kHeadingLabels[3][kRows] = {{7, 8, 9, 10}, {34, 33, 32, 31}, {49, 50, 51, 52}};

// The labels with the trial numbers were numbered in stretches, some counting down: each stretch
// starts at a trial with a label number and runs until the next stretch begins.
struct HeaderStretch {
    int firstTrial;
    int firstLabel;
    int step;
};
constexpr HeaderStretch kHeaderStretches[] = {
    {1, 11, +1}, {11, 30, -1}, {18, 23, -1}, {21, 48, -1}, {28, 35, +1}, {35, 53, +1}, {38, 69, -1}, {45, 56, +1},
};

constexpr int headerLabel(int trial)
{
    int label = 0;
    for (const HeaderStretch& stretch : kHeaderStretches) {
        if (trial >= stretch.firstTrial)
            label = stretch.firstLabel + stretch.step * (trial - stretch.firstTrial);
    }
    return label;
}

static_assert(headerLabel(1) == 11 && headerLabel(17) == 24 && headerLabel(18) == 23 && headerLabel(34) == 41);
static_assert(headerLabel(38) == 69 && headerLabel(44) == 63 && headerLabel(51) == 62);

// The cells' 12 points, one pixel tighter between letters: the substitute gothic's digits are
// wider than the layout face's, and a distance such as "21.2" must fit between the cell's borders.
QFont cellFont()
{
    QFont font = ui::layoutFont(12.0);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.0);
    return font;
}

int labelNumber(const char* name)
{
    const std::string_view view(name);
    constexpr std::string_view prefix = "Label";
    if (!view.starts_with(prefix))
        return 0;
    return QString::fromLatin1(view.substr(prefix.size())).toInt();
}

void applyLook(QWidget* widget, const ControlRow& row)
{
    if (row.pointSize != kDefaultFont)
        widget->setFont(ui::layoutFont(row.pointSize, row.bold));
}

void applyLook(ui::BorderedLabel* label, const ControlRow& row)
{
    applyLook(static_cast<QWidget*>(label), row);
    if (row.back != kDefaultColour)
        label->setBackColor(QColor(row.back));
    if (row.fore != kDefaultColour)
        label->setTextColor(QColor(row.fore));
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

Form1::Form1(rw::RandomSource& random, help::MMControl& mmControl, help::ExitQuestion& exitQuestion,
             std::function<void()> end)
    : ui::FormWindow(QStringLiteral(" ランダムウォーク"), ui::TwipsRect{2910, 1485, 9630, 9345}),
      Timer1(100, [this] { Timer1_Timer(); }),
      Timer2(4000, [this] { Timer2_Timer(); }),
      m_engine(*this, random),
      m_runControl(m_engine, *this, *this),
      MMControl1(mmControl),
      m_exitQuestion(exitQuestion),
      m_end(std::move(end)),
      m_form2([this] { return new graphs::Form2(m_engine.dosu()); }),
      m_form3([this] { return new graphs::Form3(m_engine.dosu()); }),
      m_form4([] { return new help::Form4(); })
{
    setObjectName(QStringLiteral("Form1"));
    if (!m_end) {
        m_end = [this] {
            Timer1.setEnabled(false);
            Timer2.setEnabled(false);
            QCoreApplication::exit(0);
        };
    }

    buildControls();
    buildResultTable();
    setTabOrder();

    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);

    ui::FormWindow::setMainForm(this);
}

Form1::~Form1()
{
    // The other windows have no parent; they go with the main window.
    delete m_form2.get();
    delete m_form3.get();
    delete m_form4.get();
    if (ui::FormWindow::mainForm() == this)
        ui::FormWindow::setMainForm(nullptr);
}

void Form1::buildControls()
{
    for (const ControlRow& row : kLayout) {
        const QString caption = QString::fromUtf8(row.caption);
        QWidget* widget = std::visit(
            Overloaded{
                [&](QPushButton* Form1::*member) -> QWidget* {
                    auto* button = ui::makeButton(this, row.box, caption);
                    applyLook(button, row);
                    return this->*member = button;
                },
                [&](QRadioButton* Form1::*member) -> QWidget* {
                    auto* option = ui::makeOption(this, row.box, caption);
                    applyLook(option, row);
                    option->setChecked(row.start & kSelected);
                    return this->*member = option;
                },
                [&](ui::BorderedLabel* Form1::*member) -> QWidget* {
                    auto* label = new ui::BorderedLabel(this, row.box, caption);
                    applyLook(label, row);
                    m_labels[labelNumber(row.name)] = label;
                    return this->*member = label;
                },
                [&](ui::PictureArea* Form1::*member) -> QWidget* {
                    auto* picture = new ui::PictureArea(this, row.box, ui::PictureArea::Border::FixedSingle);
                    if (row.back != kDefaultColour)
                        picture->setBackColor(QColor(row.back));
                    if (row.fore != kDefaultColour)
                        picture->setForeColor(QColor(row.fore));
                    picture->setUserScale(kFieldUnitsWide, kFieldUnitsHigh);
                    return this->*member = picture;
                },
                [&](SpritePicture* Form1::*member) -> QWidget* {
                    // Inside the walk field; the box is in twips of the field's inner area.
                    assert(Picture1 != nullptr);
                    return this->*member = new SpritePicture(Picture1, row.box, walkerSprite());
                },
                [&](ui::LineControl* Form1::*member) -> QWidget* {
                    return this->*member = new ui::LineControl(this, row.box.left, row.box.top, row.box.left + row.box.width,
                                                               row.box.top + row.box.height);
                },
            },
            row.slot);
        widget->setObjectName(QString::fromLatin1(row.name));
        if (row.start & kDisabled)
            widget->setEnabled(false);
        if (row.start & kHidden)
            widget->setVisible(false);
    }

    Picture1->setAccessibleName(QStringLiteral("歩行フィールド"));
    Picture2->setAccessibleName(QStringLiteral("酔っぱらい"));
}

// Row by row, left to right: a cell's right neighbour lies on top of it, so a wide kr cell keeps
// only its own column visible and every other cell shows its whole box.
void Form1::buildResultTable()
{
    for (int block = 0; block < 3; ++block) {
        for (int row = 0; row < kRows; ++row) {
            const int top = rowTop(block, row);

            const int headingNumber = kHeadingLabels[block][row];
            auto* heading = new ui::BorderedLabel(this, {kHeadingBox.left, top, kHeadingBox.width, kHeadingBox.height},
                                                  QString::fromUtf8(kHeadingCaptions[row]));
            heading->setFont(ui::layoutFont(14.25));
            heading->setObjectName(QStringLiteral("Label%1").arg(headingNumber));
            m_labels[headingNumber] = heading;

            for (int column = 0; column < kBlockTrials; ++column) {
                const int trial = kBlockTrials * block + column + 1;
                const bool wide = row == 3 && isWideCell(trial);
                const ui::TwipsRect box{cellLeft(column), top, wide ? kWideCellWidth : kCellWidth, kCellHeight};

                if (row == 0) {
                    const int number = headerLabel(trial);
                    auto* header = new ui::BorderedLabel(this, box, QString::number(trial));
                    header->setFont(ui::layoutFont(14.25));
                    header->setObjectName(QStringLiteral("Label%1").arg(number));
                    m_labels[number] = header;
                    continue;
                }

                auto* cell = new ui::BorderedLabel(this, box);
                cell->setFont(cellFont());
                cell->setBackColor(QColor(kWhite));
                cell->setAccessibleName(QStringLiteral("%1 %2回目").arg(QString::fromUtf8(kCellSpeech[row])).arg(trial));
                Cells& cells = row == 1 ? m_xz : row == 2 ? m_yz : m_kr;
                cell->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(kArrayNames[row])).arg(trial));
                cells[trial] = cell;
            }
        }
    }
}

void Form1::setTabOrder()
{
    // The walk field first, so it holds the focus when the window opens.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture2->setFocusPolicy(Qt::StrongFocus);
    QWidget* const order[] = {Picture1, Picture2, Command3, Command4, Option1, Option2, Command5, Command6, Command7, Command8};
    for (std::size_t k = 1; k < std::size(order); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
    Picture1->setFocus(Qt::OtherFocusReason);
}

ui::BorderedLabel* Form1::Label(int number) const
{
    assert(number >= 1 && number <= kLabels);
    return m_labels[number];
}

ui::BorderedLabel* Form1::xz(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_xz[n];
}

ui::BorderedLabel* Form1::yz(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_yz[n];
}

ui::BorderedLabel* Form1::kr(int n) const
{
    assert(n >= 1 && n <= kTrials);
    return m_kr[n];
}

// ---------------------------------------------------------------------------------------------
// Event handlers

void Form1::Form_Load()
{
    m_engine.LoadStartValues();
}

void Form1::Form_Activate()
{
    ui::drawWalkField(*Picture1, m_engine.state().i);
    m_runControl.MainWindowActivated();
}

void Form1::Command2_Click()
{
    m_runControl.PrepareTrial();
}

void Form1::Command3_Click()
{
    help::PlayCue(MMControl1, QStringLiteral("endpinpon.wav"));
    m_engine.state().ret = int16_t(m_exitQuestion.Ask(this));
    if (m_engine.state().ret == help::kAnswerYes)
        m_end();
}

void Form1::Command4_Click()
{
    help::PlayCue(MMControl1, QStringLiteral("pinpon.wav"));
    m_runControl.InitializeRun();
}

void Form1::Command5_Click()
{
    m_runControl.OpenGraph();
}

void Form1::Command6_Click()
{
    m_runControl.StartRun();
}

void Form1::Command7_Click()
{
    m_runControl.StopRun();
}

void Form1::Command8_Click()
{
    help::PlayCue(MMControl1, QStringLiteral("pinpon.wav"));
    m_form4.Show();
}

void Form1::Timer1_Timer()
{
    m_engine.StaggerTick();
}

void Form1::Timer2_Timer()
{
    m_runControl.TrialTick();
}

void Form1::windowManagerClose()
{
    if (Command3->isEnabled())
        Command3_Click();
}

// ---------------------------------------------------------------------------------------------
// WalkDisplay

void Form1::MoveSprite(float left, int16_t top)
{
    Picture1->moveChild(Picture2, left, top);
}

void Form1::ShowX(std::string_view text)
{
    Label2->setText(fromView(text));
}

void Form1::ShowY(std::string_view text)
{
    Label4->setText(fromView(text));
}

void Form1::ShowStaggerCount(std::string_view text)
{
    Label6->setText(fromView(text));
}

void Form1::ShowTrialNumber(std::string_view text)
{
    Label72->setText(fromView(text));
}

void Form1::SetTableCell(rw::TableRow row, int column, std::string_view text)
{
    ui::BorderedLabel* cell = nullptr;
    switch (row) {
    case rw::TableRow::xz: cell = xz(column); break;
    case rw::TableRow::yz: cell = yz(column); break;
    case rw::TableRow::kr: cell = kr(column); break;
    }
    cell->setText(fromView(text));
    // Screen readers say the cell's name ("ｘ座標 7回目") and then this.
    cell->setAccessibleDescription(cell->text());
}

void Form1::ShowAverage(std::string_view text)
{
    Label74->setText(fromView(text));
}

void Form1::StopStaggerTimer()
{
    Timer1.setEnabled(false);
}

rw::Mode Form1::SelectedMode() const
{
    return Option1->isChecked() ? rw::Mode::Planar : rw::Mode::Linear;
}

// ---------------------------------------------------------------------------------------------
// RunPanel

void Form1::SetUsable(rw::Control control, bool usable)
{
    QWidget* widget = nullptr;
    switch (control) {
    case rw::Control::Command1: widget = Command1; break;
    case rw::Control::Command2: widget = Command2; break;
    case rw::Control::Command3: widget = Command3; break;
    case rw::Control::Command4: widget = Command4; break;
    case rw::Control::Command5: widget = Command5; break;
    case rw::Control::Command6: widget = Command6; break;
    case rw::Control::Command7: widget = Command7; break;
    case rw::Control::Command8: widget = Command8; break;
    case rw::Control::Option1: widget = Option1; break;
    case rw::Control::Option2: widget = Option2; break;
    }
    widget->setEnabled(usable);
}

void Form1::SetTimer(rw::TimerId timer, bool on)
{
    (timer == rw::TimerId::Timer1 ? Timer1 : Timer2).setEnabled(on);
}

void Form1::ShowGraphWindow(rw::Mode mode)
{
    if (mode == rw::Mode::Linear)
        m_form2.Show();
    else
        m_form3.Show();
}

} // namespace app
