// The chart windows' context menu: the theory marks laid over the chart and taken off again, and
// the picture copied and saved as it is shown.

#include "graphwindowtest.h"

#include "graphs/graphwindow.h"
#include "graphs/theoryoverlay.h"
#include "stats/walkstats.h"
#include "ui/contextmenu.h"
#include "ui/qbcolor.h"
#include "ui/qtforms.h"
#include "ui/savefile.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QRegion>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace graphs::test {
namespace {

const QString kTheory = QStringLiteral("理論値を重ねる");
const QString kCopyImage = QStringLiteral("画像をコピー");
const QString kSaveImage = QStringLiteral("画像を保存...");
const QColor kRed = ui::QBColor(12);

struct TheoryCase {
    const char* name;
    const Chart* chart;
    rw::Mode mode; // the chart's own, whatever mode is selected in the main window
};

void PrintTo(const TheoryCase& row, std::ostream* os)
{
    *os << row.name;
}

class TheoryTest : public GraphWindowTest, public ::testing::WithParamInterface<TheoryCase> {
protected:
    void SetUp() override
    {
        GraphWindowTest::SetUp();
        // Some bars of every height the marks come near.
        for (int k = 0; k < rw::kCounterCount; ++k)
            dosu[k] = float((k * 5) % 9);
    }

    const Chart& chart() const { return *GetParam().chart; }

    // The theory marks of a chart window as the tests read them.
    struct OverlayView {
        const GraphWindow& form;
        QString label() const { return QString::fromStdString(form.theory().label()); }
        QRectF labelBox() const
        {
            const TheoryOverlay::Box box = form.theory().labelBox();
            return QRectF(box.left, box.top, box.width, box.height);
        }
        bool isHidden() const { return !form.Picture1->LayerVisible(); }
    };
    static OverlayView overlay(GraphWindow* form) { return {*form}; }
    static QImage shownImage(GraphWindow* form) { return ui::widget<ui::QtPicture>(form->Picture1)->shownImage(); }
    static QMenu& menuOf(GraphWindow* form) { return ui::widget(form->window())->contextMenu()->menu(); }

    static QAction* entry(GraphWindow* form, const QString& text)
    {
        for (QAction* action : menuOf(form).actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }

    // The expected count of class k after n trials, from the exact distribution of the chart's mode.
    double expected(int k, int n) const
    {
        static const rw::stats::Expectation planar = rw::stats::Expect(rw::stats::FinalPositions(rw::Mode::Planar));
        static const rw::stats::Expectation linear = rw::stats::Expect(rw::stats::FinalPositions(rw::Mode::Linear));
        return n * (GetParam().mode == rw::Mode::Planar ? planar : linear).counters[static_cast<size_t>(k)];
    }

    // The pixels of the mark of class k: from the height of its expected count two rows down,
    // across the bar but for a tenth of a unit at each side.
    QRect markPixels(const ui::PictureArea& p, int k, int n) const
    {
        const double top = 35 - expected(k, n);
        const QPoint from = imagePixel(p, {3 + k + 0.1, top});
        const QPoint to = imagePixel(p, {4 + k - 0.1, top});
        return QRect(from, QPoint(to.x(), from.y() + 1));
    }

    static QRect labelPixels(const ui::PictureArea& p, const OverlayView& layer)
    {
        const QRectF box = layer.labelBox();
        return QRect(imagePixel(p, box.topLeft()), imagePixel(p, box.bottomRight()));
    }
};

// For a known set of counters and trials, each class's mark stands at the pixel row of its
// expected count, two rows thick, and nothing else changes but the label.
TEST_P(TheoryTest, MarksStandAtTheHeightsOfTheExpectedCounts)
{
    trials = 40;
    GraphWindow* form = open(chart());
    const ui::PictureArea& p = *chart().picture(form);
    const QImage chartAlone = p.image().copy();
    entry(form, kTheory)->trigger();
    const QImage shown = shownImage(form);

    QRegion expectedChange(labelPixels(p, overlay(form)));
    for (int k = 0; k < chart().bars; ++k) {
        const QRect mark = markPixels(p, k, trials);
        expectedChange += mark;
        const int x = imagePixel(p, {3.5 + k, 0}).x();
        EXPECT_EQ(testsupport::pixel(shown, {x, mark.top()}), kRed) << "class " << k;
        EXPECT_EQ(testsupport::pixel(shown, {x, mark.bottom()}), kRed) << "class " << k;
        EXPECT_NE(testsupport::pixel(shown, {x, mark.top() - 1}), kRed) << "class " << k;
        EXPECT_NE(testsupport::pixel(shown, {x, mark.bottom() + 1}), kRed) << "class " << k;
    }
    const QSize size = chartAlone.deviceIndependentSize().toSize();
    int changedElsewhere = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            changedElsewhere += !expectedChange.contains(QPoint(x, y)) &&
                                testsupport::pixel(shown, {x, y}) != testsupport::pixel(chartAlone, {x, y});
    EXPECT_EQ(changedElsewhere, 0);
    EXPECT_EQ(overlay(form).label(), QStringLiteral("赤：理論値（40回）"));
    EXPECT_TRUE(testsupport::differenceBounds(chartAlone, p.image()).isEmpty()) << "nothing goes into the picture";
}

// The marks stand for the counters as the chart drew them: the trials counted when the window was
// last activated, not those recorded since.
TEST_P(TheoryTest, MarksFollowTheTrialsOfTheLastActivation)
{
    trials = 10;
    GraphWindow* form = open(chart());
    const ui::PictureArea& p = *chart().picture(form);
    trials = 30;
    entry(form, kTheory)->trigger();
    EXPECT_EQ(overlay(form).label(), QStringLiteral("赤：理論値（10回）"));

    activateAgain(form);
    EXPECT_EQ(overlay(form).label(), QStringLiteral("赤：理論値（30回）"));
    const int k = chart().bars / 4;
    const int x = imagePixel(p, {3.5 + k, 0}).x();
    EXPECT_EQ(testsupport::pixel(shownImage(form), {x, markPixels(p, k, 30).top()}), kRed);
    testsupport::settle();
    EXPECT_EQ(testsupport::pixel(testsupport::grab(*chart().picture(form)),
                                 p.innerRect().topLeft() + QPoint(x, markPixels(p, k, 30).top())),
              kRed)
        << "the window shows the new marks";
}

// Turned off, the window shows exactly what a window that never had the marks shows, also after
// activations that drew lower bars over the old ones while the marks were on.
TEST_P(TheoryTest, TurnedOffTheChartIsThePixelsOfAWindowThatNeverHadIt)
{
    const Counters first = dosu;
    Counters second{};
    for (int k = 0; k < rw::kCounterCount; ++k)
        second[k] = float(k % 4);
    const auto drawTwice = [&](bool theory) {
        dosu = first;
        trials = 20;
        GraphWindow* form = open(chart());
        if (theory)
            entry(form, kTheory)->trigger();
        dosu = second;
        trials = 25;
        activateAgain(form);
        return form;
    };

    GraphWindow* withTheory = drawTwice(true);
    ui::PictureArea& p = *chart().picture(withTheory);
    const QImage whileOn = testsupport::grab(p);
    entry(withTheory, kTheory)->trigger();
    testsupport::settle();
    GraphWindow* without = drawTwice(false);
    ui::PictureArea& q = *chart().picture(without);

    EXPECT_TRUE(testsupport::differenceBounds(q.image(), p.image()).isEmpty());
    EXPECT_TRUE(testsupport::differenceBounds(testsupport::grab(q), testsupport::grab(p)).isEmpty());
    EXPECT_FALSE(testsupport::differenceBounds(testsupport::grab(q), whileOn).isEmpty()) << "the marks showed";
    EXPECT_TRUE(testsupport::differenceBounds(shownImage(withTheory), q.image()).isEmpty());
}

// The label stands in free space at the top right, inside the picture, clear of every text,
// line and bar the chart draws; checked with the widest number of trials.
TEST_P(TheoryTest, LabelStandsInFreeSpaceAtTheTopRight)
{
    trials = 51;
    GraphWindow* form = open(chart());
    const ui::PictureArea& p = *chart().picture(form);
    entry(form, kTheory)->trigger();
    const QRect label = labelPixels(p, overlay(form));
    const QRect image(QPoint(0, 0), p.image().deviceIndependentSize().toSize());
    EXPECT_TRUE(image.contains(label));
    EXPECT_GT(label.left(), image.width() / 2);
    EXPECT_LT(label.bottom(), image.height() / 8);

    const InkCount around = countInk(p, overlay(form).labelBox().adjusted(-0.3, -0.3, 0.3, 0.3));
    EXPECT_EQ(around.text, 0);
    EXPECT_EQ(around.line, 0);
    EXPECT_EQ(around.bar, 0);
    int reddish = 0;
    const QImage shown = shownImage(form);
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = testsupport::pixel(shown, {x, y});
            reddish += c.red() > c.green() + 60 && c.green() == c.blue();
        }
    EXPECT_GT(reddish, 20) << "the label is drawn in red";
}

TEST_P(TheoryTest, MenuEntriesAndTheCheckItemOffWhenTheWindowOpens)
{
    GraphWindow* form = open(chart());
    QStringList texts;
    for (const QAction* action : menuOf(form).actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{kTheory, QString(), kCopyImage, kSaveImage}));
    EXPECT_TRUE(entry(form, kTheory)->isCheckable());
    EXPECT_FALSE(entry(form, kTheory)->isChecked());
    EXPECT_TRUE(overlay(form).isHidden());
    EXPECT_EQ(entry(form, kCopyImage)->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(entry(form, kSaveImage)->shortcut(), QKeySequence(QKeySequence::Save));
}

// The copy is the picture's image pixel for pixel, and with the marks on, what the window shows.
TEST_P(TheoryTest, ImageCopyIsThePicturesPixels)
{
    trials = 33;
    GraphWindow* form = open(chart());
    ui::PictureArea& p = *chart().picture(form);
    QGuiApplication::clipboard()->clear();
    entry(form, kCopyImage)->trigger();
    EXPECT_TRUE(testsupport::differenceBounds(QGuiApplication::clipboard()->image(), p.image()).isEmpty());

    entry(form, kTheory)->trigger();
    testsupport::settle();
    ASSERT_TRUE(testsupport::activate(*ui::widget(form->window())));
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(ui::widget(form->window()), QKeySequence::Copy);
    const QImage window = testsupport::grab(p);
    const qreal dpr = window.devicePixelRatio();
    const QRect inner = p.innerRect();
    const QImage shownInner = window.copy(QRect(QPoint(qRound(inner.left() * dpr), qRound(inner.top() * dpr)),
                                                QSize(qRound(inner.width() * dpr), qRound(inner.height() * dpr))));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), shownInner.size());
    EXPECT_TRUE(testsupport::differenceBounds(copied.convertToFormat(QImage::Format_RGB32),
                                              shownInner.convertToFormat(QImage::Format_RGB32))
                    .isEmpty());
    EXPECT_GT(testsupport::countPixels(copied, QRect(QPoint(0, 0), copied.size()), kRed), 0);
}

TEST_P(TheoryTest, ImageSaveWritesThePngOfWhatIsShown)
{
    trials = 12;
    GraphWindow* form = open(chart());
    entry(form, kTheory)->trigger();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    QString proposed;
    QString title;
    QString filter;
    QStringList failures;
    runtime.setSaveDialogs(ui::SaveDialogs{
        [&](QWidget*, const QString& t, const QString& p, const QString& f) {
            title = t;
            proposed = p;
            filter = f;
            return path;
        },
        [&](QWidget*, const QString& message) { failures << message; }});
    entry(form, kSaveImage)->trigger();

    QImage saved;
    ASSERT_TRUE(saved.load(path, "PNG"));
    EXPECT_TRUE(testsupport::differenceBounds(saved.convertToFormat(QImage::Format_RGB32),
                                              shownImage(form).convertToFormat(QImage::Format_RGB32))
                    .isEmpty());
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(title, QStringLiteral("画像を保存"));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("(*.png)")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ランダムウォーク-グラフ-\\d{8}-\\d{6}\\.png$"))
                    .match(QFileInfo(proposed).fileName())
                    .hasMatch())
        << proposed.toStdString();
}

// Shown, the layer changes only the pixels of the marks and the label: everything else of the chart
// stays on the device pixels the picture itself paints it on, at any device pixel ratio (the
// suite runs again at 1.75, where a layer painted at its own rounding would sit a pixel off).
TEST_P(TheoryTest, ShownTheMarksAreAllThatChanges)
{
    trials = 40;
    GraphWindow* form = open(chart());
    ui::PictureArea& p = *chart().picture(form);
    testsupport::settle();
    const QImage off = testsupport::grab(p).convertToFormat(QImage::Format_RGB32);
    entry(form, kTheory)->trigger();
    testsupport::settle();
    const QImage on = testsupport::grab(p).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(on.size(), off.size());
    int changed = 0;
    int changedNotRed = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            const QRgb a = on.pixel(x, y);
            if (a == off.pixel(x, y))
                continue;
            ++changed;
            // The marks are red; the label's edges blend red into the background.
            if (!(qRed(a) > qGreen(a) && qRed(a) > qBlue(a)))
                ++changedNotRed;
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(changedNotRed, 0);
}

INSTANTIATE_TEST_SUITE_P(Charts, TheoryTest,
                         ::testing::Values(TheoryCase{"Linear", &kLinear, rw::Mode::Linear},
                                           TheoryCase{"Planar", &kPlanar, rw::Mode::Planar}),
                         testsupport::CaseName());

} // namespace
} // namespace graphs::test
