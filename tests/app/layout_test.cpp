// The main window's layout in logical pixels (15 twips each), written out from the layout
// tables independently of the window's own table, so a typo on either side shows up here.

#include "appfixture.h"

#include "ui/picturearea.h"

#include <QFont>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <array>

namespace app::test {
namespace {

struct Placed {
    const char* name;
    QRect rect; // in the parent's coordinates
    const char* caption;
    double pointSize; // 0: the default font
    bool bold;
};

void PrintTo(const Placed& row, std::ostream* os)
{
    *os << row.name;
}

const Placed kFixedControls[] = {
    {"Command3", {0, 0, 57, 25}, "終了", 0, false},
    {"Label70", {136, 0, 369, 25}, "酔っぱらいの足どり(ランダムウォーク)", 15.75, true},
    {"Command8", {528, 0, 57, 25}, "HELP", 0, false},
    {"Command4", {584, 0, 57, 25}, "初期化", 0, false},
    {"Label5", {32, 360, 129, 25}, "ふらつき回数", 14.25, true},
    {"Label6", {56, 392, 81, 65}, "0", 45, true},
    {"Label75", {32, 480, 129, 25}, "距離の平均", 14.25, true},
    {"Label74", {56, 512, 81, 25}, "", 14.25, true},
    {"Label71", {480, 360, 49, 25}, "第", 14.25, true},
    {"Label72", {528, 360, 41, 25}, "0", 14.25, true},
    {"Label73", {568, 360, 49, 25}, "回目", 14.25, true},
    {"Label1", {192, 584, 65, 25}, "ｘ＝", 14.25, true},
    {"Label2", {256, 584, 57, 25}, "0", 14.25, true},
    {"Label3", {336, 584, 65, 25}, "ｙ＝", 14.25, true},
    {"Label4", {400, 584, 57, 25}, "0", 14.25, true},
    {"Command6", {496, 440, 105, 41}, "実験開始", 12, false},
    {"Label76", {472, 408, 153, 33}, "　クリック後、開始までに、少し時間がかかります．．．", 9.75, false},
    {"Command7", {496, 488, 105, 41}, "実験停止", 12, false},
    {"Command5", {48, 560, 97, 41}, "グラフ表示", 11.25, false},
    {"Option1", {504, 544, 81, 17}, "平面移動", 11.25, false},
    {"Option2", {504, 576, 81, 17}, "直線移動", 11.25, false},
    {"Command1", {144, 392, 41, 33}, "実験開始", 12, false},
    {"Command2", {144, 424, 41, 33}, "実験準備", 12, false},
    {"Picture1", {192, 352, 265, 225}, nullptr, 0, false},
    // From (0, 360) to (9720, 360): one pixel row, running past the window's right edge.
    {"Line1", {0, 24, 649, 1}, nullptr, 0, false},
};

QString captionOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

class FixedControls : public AppTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(FixedControls, SitAtTheirPlaceWithCaptionAndFont)
{
    const Placed& row = GetParam();
    auto* widget = formWidget()->findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), formWidget());
    EXPECT_EQ(widget->geometry(), row.rect);
    if (row.caption) {
        EXPECT_EQ(captionOf(widget), QString::fromUtf8(row.caption));
    }
    if (row.pointSize > 0) {
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), row.pointSize);
        EXPECT_EQ(widget->font().bold(), row.bold);
    } else {
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetFont)) << "keeps the default font";
    }
}

INSTANTIATE_TEST_SUITE_P(Form1, FixedControls, ::testing::ValuesIn(kFixedControls),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppTest, WindowHasItsCaptionAndInnerArea)
{
    EXPECT_EQ(formWidget()->windowTitle(), QStringLiteral(" ランダムウォーク"));
    EXPECT_EQ(formWidget()->geometry(), QRect(194, 99, 642, 623));
    EXPECT_FALSE(formWidget()->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(formWidget()->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(AppTest, SpriteSitsAtTheOriginOfTheWalkField)
{
    // (15, 15) units of a 261 x 221 inner area that is 36 x 40 units, inside a 2-pixel border.
    EXPECT_EQ(controls().Picture2->mapTo(controls().Picture1, QPoint(0, 0)), QPoint(2 + 109, 2 + 83));
    EXPECT_EQ(controls().Picture2->size(), QSize(41, 42));
}

// The labels with the trial numbers, in trial order; their numbers come from the first layout.
constexpr std::array<int, 51> kHeaderLabels{
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30, 29, 28, 27, 26, 25, 24,
    23, 22, 21, 48, 47, 46, 45, 44, 43, 42, 35, 36, 37, 38, 39, 40, 41,
    53, 54, 55, 69, 68, 67, 66, 65, 64, 63, 56, 57, 58, 59, 60, 61, 62,
};
constexpr int kHeadingLabels[3][4] = {{7, 8, 9, 10}, {34, 33, 32, 31}, {49, 50, 51, 52}};
constexpr const char* kHeadings[4] = {"回　数", "ｘ座標", "ｙ座標", "距　離"};

TEST_F(AppTest, ResultTableHeadingsLeadTheirRows)
{
    for (int block = 0; block < 3; ++block) {
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(testing::Message() << "block " << block << " row " << row);
            ui::BorderedLabel* heading = controls().Label(kHeadingLabels[block][row]);
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->objectName(), QStringLiteral("Label%1").arg(kHeadingLabels[block][row]));
            EXPECT_EQ(heading->geometry(), QRect(8, 32 + 104 * block + 24 * row, 81, 25));
            EXPECT_EQ(heading->text(), QString::fromUtf8(kHeadings[row]));
            EXPECT_DOUBLE_EQ(heading->font().pointSizeF(), 14.25);
        }
    }
}

// Every cell of the table, from the blocks' pitch; among them the corners that the layout names
// outright: xz(17) at (600, 56), xz(18) at (88, 160), kr(51) at (600, 312).
TEST_F(AppTest, ResultTableColumnsFollowTheBlocks)
{
    for (int n = 1; n <= 51; ++n) {
        SCOPED_TRACE(testing::Message() << "trial " << n);
        const int block = (n - 1) / 17;
        const int x = 88 + 32 * ((n - 1) % 17);
        const int top = 32 + 104 * block;
        const int krWidth = (n == 41 || n == 47 || n == 50) ? 41 : 33;

        ui::BorderedLabel* header = controls().Label(kHeaderLabels[n - 1]);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->geometry(), QRect(x, top, 33, 25));
        EXPECT_EQ(header->text(), QString::number(n));
        EXPECT_DOUBLE_EQ(header->font().pointSizeF(), 14.25);

        EXPECT_EQ(controls().xz(n)->geometry(), QRect(x, top + 24, 33, 25));
        EXPECT_EQ(controls().yz(n)->geometry(), QRect(x, top + 48, 33, 25));
        EXPECT_EQ(controls().kr(n)->geometry(), QRect(x, top + 72, krWidth, 25));
        for (ui::BorderedLabel* cell : {controls().xz(n), controls().yz(n), controls().kr(n)}) {
            EXPECT_DOUBLE_EQ(cell->font().pointSizeF(), 12.0);
            EXPECT_FALSE(cell->font().bold());
        }
    }
}

TEST_F(AppTest, WideDistanceCellsReachIntoTheirRightNeighbour)
{
    for (int n : {41, 47, 50}) {
        SCOPED_TRACE(testing::Message() << "kr(" << n << ")");
        const QRect wide = controls().kr(n)->geometry();
        const QRect next = controls().kr(n + 1)->geometry();
        // Normal neighbours share one border column; these overlap 120 twips (8 pixels) more.
        EXPECT_EQ(wide.right() - next.left() + 1, 1 + 8);
    }
    // The right neighbour lies on top and keeps its whole box: the wide cell's right border
    // is hidden under its white inside.
    const QImage window = testsupport::grab(*formWidget());
    const QRect wide = controls().kr(41)->geometry();
    EXPECT_EQ(testsupport::pixel(window, QPoint(wide.right(), wide.center().y())), QColor(255, 255, 255));
}

TEST_F(AppTest, ColoursOfBannerHintAndCells)
{
    const QImage window = testsupport::grab(*formWidget());
    // Inside the box, clear of the border and of the centred text.
    EXPECT_EQ(testsupport::pixel(window, QPoint(136 + 3, 3)), QColor(0, 255, 0)) << "Label70";
    EXPECT_EQ(testsupport::pixel(window, QPoint(472 + 3, 408 + 3)), QColor(255, 255, 0)) << "Label76";
    EXPECT_EQ(testsupport::pixel(window, QPoint(88 + 3, 56 + 3)), QColor(255, 255, 255)) << "xz(1)";
    EXPECT_EQ(testsupport::pixel(window, QPoint(56 + 3, 392 + 3)), QColor(255, 255, 255)) << "Label6";
    EXPECT_EQ(controls().Label76->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(AppTest, TabOrderStartsAtTheWalkField)
{
    QStringList order;
    QWidget* widget = controls().Picture1;
    do {
        if (widget->isVisibleTo(formWidget()) && (widget->focusPolicy() & Qt::TabFocus))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != controls().Picture1 && order.size() < 20);
    EXPECT_EQ(order, QStringList({"Picture1", "Picture2", "Command3", "Command4", "Option1", "Option2",
                                  "Command5", "Command6", "Command7", "Command8"}));
}

TEST_F(AppTest, ScreenReadersHearTheFieldAndEachCell)
{
    EXPECT_EQ(controls().Picture1->accessibleName(), QStringLiteral("歩行フィールド"));
    EXPECT_EQ(controls().xz(7)->accessibleName(), QStringLiteral("ｘ座標 7回目"));
    EXPECT_EQ(controls().yz(7)->accessibleName(), QStringLiteral("ｙ座標 7回目"));
    EXPECT_EQ(controls().kr(51)->accessibleName(), QStringLiteral("距離 51回目"));
    // Controls with captions keep them as their names.
    EXPECT_TRUE(controls().Command6->accessibleName().isEmpty());
    EXPECT_TRUE(controls().Label5->accessibleName().isEmpty());
}

TEST_F(AppTest, SpriteShowsTheWalkerOnBlack)
{
    const QImage sprite = testsupport::grab(*controls().Picture2);
    ASSERT_EQ(sprite.size() / sprite.devicePixelRatio(), QSize(41, 42));
    for (QPoint corner : {QPoint(0, 0), QPoint(40, 0), QPoint(0, 41), QPoint(40, 41)})
        EXPECT_EQ(testsupport::pixel(sprite, corner), QColor(0, 0, 0)) << corner.x() << "," << corner.y();
    // Red hat at the top, blue coat in the middle, red shoes at the bottom.
    EXPECT_GT(testsupport::countPixels(sprite, QRect(0, 0, 41, 9), QColor(230, 0, 0)), 40);
    EXPECT_GT(testsupport::countPixels(sprite, QRect(0, 17, 41, 13), QColor(40, 90, 240)), 100);
    EXPECT_GT(testsupport::countPixels(sprite, QRect(0, 38, 30, 3), QColor(230, 0, 0)), 20);
}

} // namespace
} // namespace app::test

namespace app::test {
namespace {

// The widest texts each control shows: captions, and the extremes of the readouts and cells
// (shown coordinates run from -30 to 30 in linear mode, distances up to 30.0).
TEST_F(AppTest, TextsFitTheirBoxes)
{
    const auto fits = [](QLabel* label, const QString& text) {
        const QRect box = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, text);
        // A single big line (Label6's 45 points) may have a line box taller than the label as
        // long as its glyphs fit.
        const int inkHeight = label->fontMetrics().tightBoundingRect(text).height();
        return needed.width() <= box.width() && std::min(needed.height(), inkHeight) <= box.height();
    };
    for (int number = 1; number <= 76; ++number) {
        ui::BorderedLabel* label = controls().Label(number);
        EXPECT_TRUE(fits(label, label->text())) << label->objectName().toStdString();
    }
    for (int n = 1; n <= 51; ++n) {
        EXPECT_TRUE(fits(controls().xz(n), "-30")) << n;
        EXPECT_TRUE(fits(controls().yz(n), "-14")) << n;
        EXPECT_TRUE(fits(controls().kr(n), "30.0")) << n;
    }
    EXPECT_TRUE(fits(controls().Label2, "-30"));
    EXPECT_TRUE(fits(controls().Label4, "-14"));
    EXPECT_TRUE(fits(controls().Label6, "30"));
    EXPECT_TRUE(fits(controls().Label72, "51"));
    EXPECT_TRUE(fits(controls().Label74, "30.0"));

    for (QAbstractButton* button : formWidget()->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(formWidget()))
            continue; // Command1 and Command2 never show their captions
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const int chrome = radio ? button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button) +
                                       button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button)
                                 : 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        EXPECT_LE(textWidth + chrome, button->width()) << button->objectName().toStdString();
        EXPECT_LE(button->fontMetrics().height(), button->height()) << button->objectName().toStdString();
    }
}

} // namespace
} // namespace app::test
