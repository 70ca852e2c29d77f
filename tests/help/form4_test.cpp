#include "help/form4.h"

#include "tests/support/testsupport.h"
#include "ui/picturearea.h"
#include "ui/twips.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <optional>

namespace {

using testsupport::pixel;

// The help text as the pupil must read it; a copy kept apart from the program's table on purpose.
const std::array<QStringView, 24> kExpectedText{
    u"　【問　　題】",
    u"　　　　　　　　酔っぱらいは前後左右見境なくふらつきます。",
    u"　　　　　　　　酔っぱらいは目的地にたどり着こうと歩き回っているうちに何度も同じとこ",
    u"　　　　　　　ろに戻って来てしまったりするものです。",
    u"　　　　　　　　今、酔っぱらいがｘｙ座標座標平面上の原点にいるとします。",
    u"　　　　　　　　原点を出発して３０回ふらつくとき、３０回目に酔っぱらいがいる位置は、",
    u"　　　　　　　出発点である原点からどれくらい離れてしまっているのでしょうか。",
    u"　　　　　　　　ただし、酔っぱらいは上下左右の４方向にふらつき、一回のふらつきでの",
    u"　　　　　　　移動距離は１であるとします。",
    u"　　　　　　　　また、酔っぱらいが左右の２方向だけにふらつき、ｘ軸上を移動するとした",
    u"　　　　　　　らどうでしょうか。",
    u"　【操作方法】",
    u"　　　　　　　■４方向のふらつきの場合は、チェックボックス［平行移動］をクリックします。",
    u"　　　　　　　■２方向のふらつきの場合は、チェックボックス［直線移動］をクリックします。",
    u"　　　　　　　（４方向のふらつきと２方向のふらつきのチェンジには、［初期化］ボタンをク",
    u"　　　　　　　　リックします。）",
    u"　　　　　　　　［実験開始］ボタンをクリックすると、酔っぱらいのふらつきが始まります。",
    u"　　　　　　　　　（ただし、ふらつき開始までに少し時間がかかります。）",
    u"　　　　　　　　［実験停止］ボタンをクリックすると、酔っぱらいのふらつきが止まります。",
    u"　　　　　　　　　（ただし、ふらつき停止までに少し時間がかかります。）",
    u"　　　　　　　　［グラフ表示］ボタンをクリックすると、グラフが表示されます。",
    u"　　　　　　　　　（ただし、４方向のふらつきの場合の横軸は３０回ふらついたときに酔っ",
    u"　　　　　　　　　　ぱらいがいる位置と原点との距離で、２方向のふらつきの場合の横軸",
    u"　　　　　　　　　　は３０回ふらついたときに酔っぱらいがいる位置のｘ座標になります。）",
};

// The picture's 26 text lines: an empty one, lines 1 to 11, an empty one, lines 12 to 24.
std::optional<QString> expectedRow(int row)
{
    if (row == 0 || row == 12)
        return std::nullopt;
    return kExpectedText[row < 12 ? row - 1 : row - 2].toString();
}

constexpr int kRows = 26;

// Stands in for the main window, to which closing the help window gives the activation back.
class MainStandIn : public forms::WindowEvents {
public:
    explicit MainStandIn(forms::Desk& desk) : m_window("main", "main", {2910, 1485, 3000, 3000}, *this, desk) {}
    void Form_Activate() override { ++activations; }
    void Show() { m_window.Show(); }
    ui::QtWindow& window() { return m_window; }
    int activations = 0;

private:
    ui::QtWindow m_window;
};

class Form4Test : public testing::Test {
protected:
    ui::QtRuntime runtime;
    MainStandIn main{runtime.desk()};
    // The help window as the main window holds it: its Unload lets go of it.
    forms::DefaultInstance<help::Form4> instance{runtime, [this] { return std::make_unique<help::Form4>(runtime); }};
    help::Form4* form = nullptr;
    // The help window's own widgets.
    ui::QtWindow* window() const { return ui::widget(form->window()); }
    ui::PictureArea* picture() const { return ui::widget<ui::PictureArea>(form->Picture1); }
    QPushButton* closeButton() const { return ui::widget<QPushButton>(form->Command1); }

    void SetUp() override
    {
        runtime.setMainWindow(&main.window());
        main.Show();
        form = &instance.Show();
        testsupport::settle();
    }

    void TearDown() override
    {
        testsupport::settle();
        runtime.setMainWindow(nullptr);
    }

    // Pixel rows of text line `row` of the picture.
    QRect rowBand(int row) const
    {
        const double h = picture()->textLineHeight();
        const int top = picture()->toInnerPixel({0.0, row * h}).y();
        const int bottom = picture()->toInnerPixel({0.0, (row + 1) * h}).y();
        return QRect(0, top, imageWidth(), bottom - top);
    }
    int imageWidth() const { return picture()->innerRect().width(); }
    int imageHeight() const { return picture()->innerRect().height(); }

    // The smallest rectangle holding every non-white pixel of the area; empty when all is white.
    QRect inkBounds(const QRect& area) const
    {
        const QImage& image = picture()->image();
        QRect bounds;
        const QRect clipped = area & QRect(0, 0, imageWidth(), imageHeight());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                if (pixel(image, {x, y}).rgb() != QColor(Qt::white).rgb())
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }
};

TEST(HelpText, ReadsExactlyAsWrittenIncludingItsLeadingSpaces)
{
    for (int line = 0; line < help::kHelpLineCount; ++line)
        EXPECT_EQ(ui::toQString(help::kHelpText[line]), kExpectedText[line].toString()) << "line " << line + 1;
    EXPECT_EQ(help::kHelpText[help::kProblemLineCount], "　【操作方法】");
}

TEST_F(Form4Test, LaidOutWithTheCloseButtonHoldingTheFocus)
{
    EXPECT_EQ(window()->windowTitle(), QStringLiteral(" ランタダムウォーク＿ヘルプ（設問と操作方法）"));
    EXPECT_EQ(closeButton()->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(closeButton()->geometry(), ui::toPixels({7560, 0, 855, 375}));
    EXPECT_EQ(picture()->geometry(), ui::toPixels({120, 480, 8295, 6735}));
    EXPECT_EQ(picture()->backColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(picture()->font().pointSizeF(), 11.25);

    ASSERT_TRUE(testsupport::activate(*window()));
    EXPECT_EQ(QApplication::focusWidget(), closeButton());
}

// The help window has no icon, even where the program sets one for all its windows.
TEST_F(Form4Test, ShowsNoIcon)
{
    const QPixmap programIcon(8, 8);
    QApplication::setWindowIcon(QIcon(programIcon));
    const QImage icon = window()->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    QApplication::setWindowIcon(QIcon());
    ASSERT_FALSE(icon.isNull());
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;
}

// Each of the 26 text lines holds its own line of the text, indented by its ideographic spaces,
// and never wraps.
TEST_F(Form4Test, PrintsEachLineOnItsOwnTextLineWithoutWrapping)
{
    const QFont font = picture()->font();
    const double ascent = QFontMetricsF(font).ascent();
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE("text line " + std::to_string(row + 1));
        const QRect band = rowBand(row);
        const QRect ink = inkBounds(band);
        const std::optional<QString> text = expectedRow(row);
        if (!text) {
            EXPECT_TRUE(ink.isEmpty()) << "ink at " << ink.x() << "," << ink.y();
            continue;
        }
        ASSERT_FALSE(ink.isEmpty());
        QPainterPath outline;
        outline.addText(0, ascent, font, *text);
        const QRectF expected = outline.boundingRect();
        EXPECT_NEAR(ink.left(), expected.left(), 2.0);
        if (expected.right() < imageWidth() - 2)
            EXPECT_NEAR(ink.right(), expected.right(), 2.0);
        else
            EXPECT_GE(ink.right(), imageWidth() - 16) << "a long line must run to the right edge";
    }
    const QRect below(0, rowBand(kRows).top(), imageWidth(), imageHeight());
    EXPECT_TRUE(inkBounds(below).isEmpty()) << "nothing may be printed below the 26 lines";
}

// The lines were written for a narrower face: condensed just enough, each of them ends inside the
// picture, and no ink touches its right edge.
TEST_F(Form4Test, EveryLineEndsInsideThePicture)
{
    const QFont font = picture()->font();
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 11.25);
    const QFontMetricsF metrics(font, picture());
    const int left = picture()->toInnerPixel({0.0, 0.0}).x();
    double widest = 0;
    for (QStringView line : kExpectedText) {
        const double advance = metrics.horizontalAdvance(line.toString());
        EXPECT_LT(left + advance, imageWidth()) << line.toString().toStdString();
        widest = std::max(widest, advance);
    }
    // Not condensed more than needed: one percent wider and the widest line no longer fits.
    QFont wider = font;
    wider.setStretch(font.stretch() + 1);
    double widestWider = 0;
    for (QStringView line : kExpectedText)
        widestWider = std::max(widestWider, QFontMetricsF(wider, picture()).horizontalAdvance(line.toString()));
    EXPECT_GE(left + widestWider, imageWidth());

    const QRect rightEdge(imageWidth() - 2, 0, 2, imageHeight());
    EXPECT_TRUE(inkBounds(rightEdge).isEmpty()) << "text touches the right edge at row " << inkBounds(rightEdge).y();
}

TEST_F(Form4Test, EveryActivationClearsThePictureAndPrintsTheTextOnce)
{
    const QImage first = picture()->image().copy();
    for (int round = 0; round < 3; ++round) {
        // A mark that only a cleared picture loses.
        picture()->Box({60, 60}, {600, 600}, Qt::black, true);
        main.Show();
        form->Show();
        testsupport::settle();
        EXPECT_TRUE(testsupport::differenceBounds(first, picture()->image()).isNull())
            << "activation " << round + 2 << " left a different picture";
    }
}

struct CloseCase {
    const char* name;
    std::function<void(help::Form4&)> close;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const CloseCase& row, std::ostream* out)
{
    *out << row.name;
}

class Form4CloseTest : public Form4Test, public testing::WithParamInterface<CloseCase> {};

TEST_P(Form4CloseTest, UnloadsTheWindowAndActivatesTheMainWindow)
{
    const int activationsBefore = main.activations;
    const QPointer<QWidget> shown(window());
    GetParam().close(*form);
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown.isNull() && !instance.get(); }))
        << "the help window was not destroyed";
    EXPECT_EQ(main.activations, activationsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, Form4CloseTest,
                         testing::Values(CloseCase{"CloseButton", [](help::Form4& f) { f.Command1->click(); }},
                                         CloseCase{"WindowManager",
                                                   [](help::Form4& f) { testsupport::closeFromWindowManager(*ui::widget(f.window())); }}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
