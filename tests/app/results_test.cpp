// The main window's context menu: the result table copied as text and saved as a CSV file, the
// entries greyed with no trial, a failed save, and a menu or a dialog over the window during a run.

#include "appfixture.h"

#include "ui/contextmenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <csignal>
#include <string>

namespace app::test {
namespace {

const QString kCopy = QStringLiteral("結果をコピー");
const QString kSave = QStringLiteral("結果を保存...");

class ResultsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        runtime.setSaveDialogs(ui::SaveDialogs{
            [this](QWidget*, const QString& title, const QString& proposed, const QString& filter) {
                ++asked;
                askedTitle = title;
                proposedPath = proposed;
                askedFilter = filter;
                return answer ? answer() : chosenPath;
            },
            [this](QWidget*, const QString& message) { failures << message; }});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void TearDown() override
    {
        menu().hide();
        AppTest::TearDown();
    }

    ResultMenu& results() { return Form1TestAccess::results(*form); }
    QMenu& menu() { return formWidget()->contextMenu()->menu(); }

    QAction* entry(const QString& text)
    {
        for (QAction* action : menu().actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }

    // Two planar trials: (2, 0) at distance 2.0, then back at the origin; average 1.0.
    void twoPlanarTrials()
    {
        startFirstTrial();
        walk(std::string(2, '1') + std::string(14, '2') + std::string(14, '4'));
        tick(Timer2());
        walk(std::string(15, '1') + std::string(15, '3'));
    }

    QByteArray savedBytes()
    {
        QFile file(chosenPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << chosenPath.toStdString();
        return file.readAll();
    }

    QTemporaryDir folder;
    QString chosenPath = folder.filePath(QStringLiteral("kept.csv"));
    std::function<QString()> answer; // when set, what the save dialog does instead of choosing chosenPath
    int asked = 0;
    QString askedTitle;
    QString proposedPath;
    QString askedFilter;
    QStringList failures;
};

TEST_F(ResultsTest, CopyHoldsTheModeTheHeadingsEveryTrialAndTheAverageAsShown)
{
    twoPlanarTrials();
    entry(kCopy)->trigger();
    EXPECT_EQ(clipboardText(), QStringLiteral("平面移動\n"
                                              "回数\tｘ座標\tｙ座標\t距離\n"
                                              "1\t2\t0\t2.0\n"
                                              "2\t0\t0\t.0\n"
                                              "平均\t\t\t1.0\n"));
}

// During a run the copy holds the trials recorded so far; Ctrl+C does what the entry does.
TEST_F(ResultsTest, CtrlCDuringALinearRunCopiesTheTrialsRecordedSoFar)
{
    controls().Option2->click();
    startFirstTrial();
    walk(std::string(15, '3') + std::string(12, '1') + std::string(3, '4')); // x = -5
    tick(Timer2());
    random.pushDirections(std::string(10, '1'));
    for (int n = 0; n < 10; ++n)
        tick(Timer1()); // trial 2 under way
    ASSERT_TRUE(testsupport::activate(*formWidget()));

    QTest::keySequence(formWidget(), QKeySequence::Copy);
    EXPECT_EQ(clipboardText(), QStringLiteral("直線移動\n"
                                              "回数\tｘ座標\tｙ座標\t距離\n"
                                              "1\t-5\t0\t5.0\n"
                                              "平均\t\t\t5.0\n"));
    EXPECT_TRUE(Timer1().isEnabled()) << "the trial under way goes on";
}

TEST_F(ResultsTest, SaveWritesTheSameLinesAsCsvWithByteOrderMarkAndCrLf)
{
    twoPlanarTrials();
    entry(kSave)->trigger();
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(savedBytes(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("平面移動\r\n"
                                                                        "回数,ｘ座標,ｙ座標,距離\r\n"
                                                                        "1,2,0,2.0\r\n"
                                                                        "2,0,0,.0\r\n"
                                                                        "平均,,,1.0\r\n")
                                                             .toUtf8());
    EXPECT_TRUE(failures.isEmpty());

    // Proposed: a name with the date and time, in the documents folder (the home folder without one).
    const QFileInfo proposed(proposedPath);
    EXPECT_EQ(proposed.absolutePath(), QFileInfo(ui::inDocuments(QStringLiteral("x"))).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ランダムウォーク-\\d{8}-\\d{6}\\.csv$")).match(proposed.fileName()).hasMatch())
        << proposed.fileName().toStdString();
    EXPECT_EQ(askedTitle, QStringLiteral("結果を保存"));
    EXPECT_TRUE(askedFilter.endsWith(QStringLiteral("(*.csv)")));
}

TEST(SaveName, NeverNamesAFileThatIsThereAlready)
{
    // A class saving into one folder: a second save within the same second gets a number.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 5, 7));
    const QString stem = QStringLiteral("ランダムウォーク");
    const QStringList expected{QStringLiteral("ランダムウォーク-20261214-090507.csv"),
                               QStringLiteral("ランダムウォーク-20261214-090507-2.csv"),
                               QStringLiteral("ランダムウォーク-20261214-090507-3.csv")};
    for (const QString& name : expected) {
        EXPECT_EQ(ui::freeFileName(folder.path(), stem, QStringLiteral("csv"), when), name);
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ui::freeFileName(folder.path(), stem, QStringLiteral("csv"), when.addSecs(1)),
              QStringLiteral("ランダムウォーク-20261214-090508.csv"));
}

TEST_F(ResultsTest, CtrlSSavesAndACancelledDialogWritesNothing)
{
    twoPlanarTrials();
    ASSERT_TRUE(testsupport::activate(*formWidget()));
    answer = [] { return QString(); };
    QTest::keySequence(formWidget(), QKeySequence::Save);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(chosenPath));
    EXPECT_TRUE(failures.isEmpty());
}

struct CsvCase {
    const char* name;
    const char* value;
    const char* field;
};

class CsvQuoting : public ::testing::TestWithParam<CsvCase> {};

// Only what would break the columns is quoted; the program's own values never are.
TEST_P(CsvQuoting, QuotesOnlyWhatNeedsIt)
{
    ShownResults results;
    results.mode = GetParam().value;
    const std::string csv = resultsCsv(results);
    const std::string firstLine = csv.substr(3, csv.find("\r\n") - 3);
    EXPECT_EQ(firstLine, std::string(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(Values, CsvQuoting,
                         ::testing::Values(CsvCase{"plain", "平面移動", "平面移動"},
                                           CsvCase{"negative", "-15", "-15"},
                                           CsvCase{"noLeadingDigit", ".0", ".0"},
                                           CsvCase{"comma", "1,5", "\"1,5\""},
                                           CsvCase{"quote", "a\"b", "\"a\"\"b\""},
                                           CsvCase{"lineBreak", "a\nb", "\"a\nb\""}),
                         testsupport::CaseName());

TEST_F(ResultsTest, EntriesAreGreyedUntilATrialIsRecordedAndAgainAfterInitialize)
{
    const auto usable = [&] { return entry(kCopy)->isEnabled() && entry(kSave)->isEnabled(); };
    const auto greyed = [&] { return !entry(kCopy)->isEnabled() && !entry(kSave)->isEnabled(); };
    EXPECT_TRUE(greyed());
    ASSERT_TRUE(testsupport::activate(*formWidget()));
    QTest::keySequence(formWidget(), QKeySequence::Copy);
    QTest::keySequence(formWidget(), QKeySequence::Save);
    EXPECT_EQ(clipboardText(), QStringLiteral("before"));
    EXPECT_EQ(asked, 0);

    startFirstTrial();
    random.pushDirections(std::string(30, '1'));
    for (int n = 0; n < 30; ++n)
        tick(Timer1());
    EXPECT_TRUE(greyed()) << "trial 1 is not recorded yet";
    tick(Timer1());
    EXPECT_TRUE(usable()) << "without opening the menu: the shortcuts work at once";

    controls().Command7->click();
    controls().Command4->click();
    EXPECT_TRUE(greyed());
}

// A disk that fills up while the file is written: the old file stays as it was and nothing else
// is left behind. (A file size limit, since permissions do not stop the tests' root user.)
TEST_F(ResultsTest, FailedSaveTellsAndLeavesTheOldFileUntouched)
{
    twoPlanarTrials();
    const QByteArray old("an earlier result\r\n");
    {
        QFile file(chosenPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    entry(kSave)->trigger();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(savedBytes(), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.csv")});
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.front().startsWith(QStringLiteral("ファイルを保存できませんでした。\n")));
    EXPECT_TRUE(failures.front().contains(QDir::toNativeSeparators(chosenPath)));
}

struct PlaceCase {
    const char* name;
    // A point in the window's inner area.
    std::function<QPoint(const Form1Widgets&)> at;
};

void PrintTo(const PlaceCase& row, std::ostream* os)
{
    *os << row.name;
}

QPoint centreOf(const QWidget* control)
{
    return control->mapTo(control->window(), control->rect().center());
}

class RightClick : public ResultsTest, public ::testing::WithParamInterface<PlaceCase> {};

// Anywhere in the inner area, on a usable control, a greyed one or none, the menu opens at the
// pointer, and the focus is where it was (where the click alone leaves it: the walk field holds it).
TEST_P(RightClick, OpensTheMenuAtThePointerAndLeavesTheFocus)
{
    ASSERT_TRUE(testsupport::activate(*formWidget()));
    QWidget* const focus = QApplication::focusWidget();
    ASSERT_EQ(focus, controls().Picture1);
    const QPoint at = GetParam().at(controls());
    QTest::mouseClick(formWidget()->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu().isVisible(); }));
    // At the pointer, moved left where it would run past the screen's edge.
    EXPECT_TRUE(menu().geometry().adjusted(-1, -1, 1, 1).contains(formWidget()->mapToGlobal(at))) << menu().pos().x();
    menu().hide();
    testsupport::settle();
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RightClick,
    ::testing::Values(PlaceCase{"cell", [](const Form1Widgets& c) { return centreOf(c.kr(20)); }},
                      PlaceCase{"greyedButton", [](const Form1Widgets& c) { return centreOf(c.Command5); }},
                      PlaceCase{"hint", [](const Form1Widgets& c) { return centreOf(c.Label76); }},
                      PlaceCase{"walkField", [](const Form1Widgets& c) { return c.Picture1->mapTo(c.Picture1->window(), QPoint(20, 20)); }},
                      PlaceCase{"background", [](const Form1Widgets&) { return QPoint(100, 345); }}),
    testsupport::CaseName());

TEST_F(ResultsTest, ShiftF10OpensTheMenuAtTheFocusedControl)
{
    ASSERT_TRUE(testsupport::activate(*formWidget()));
    QWidget* const focus = QApplication::focusWidget();
    ASSERT_EQ(focus, controls().Picture1);
    QTest::keyClick(formWidget(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu().isVisible(); }));
    EXPECT_EQ(menu().pos(), focus->mapToGlobal(focus->rect().center()));
}

// The menu and the save dialog do not block the walk, and closing them is no activation of the
// main window: in the stopped state Form_Activate would grey the graph button.
TEST_F(ResultsTest, MenuAndSaveDialogDuringARunCutNothingOff)
{
    startFirstTrial();
    walk(std::string(30, '1'));
    tick(Timer2()); // trial 2 begins; from here its stagger timer ticks by itself
    random.pushDirections(std::string(30, '3'));
    controls().Command7->click(); // stopped; trial 2 goes on
    ASSERT_TRUE(controls().Command5->isEnabled());
    const auto staggers = [&] { return controls().Label6->text().toInt(); };

    formWidget()->contextMenu()->popup(formWidget()->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu().isVisible() && staggers() >= 2; }));
    menu().hide();
    testsupport::settle();
    EXPECT_TRUE(Timer1().isEnabled());
    EXPECT_TRUE(controls().Command5->isEnabled());

    // A modal dialog with an event loop of its own over the window, as the platform's save
    // dialog is; it closes once the walker has gone on behind it, or gives up after a generous
    // limit, so that a walk that stops fails the checks below instead of hanging.
    const int before = staggers();
    bool dialogActive = false;
    answer = [&] {
        QDialog dialog(formWidget());
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            dialogActive = dialogActive || QApplication::activeWindow() == &dialog;
            if (dialogActive && staggers() >= before + 2)
                dialog.accept();
        });
        poll.start(10);
        QTimer::singleShot(30000, &dialog, &QDialog::reject);
        dialog.exec();
        return chosenPath;
    };
    entry(kSave)->trigger();
    ASSERT_TRUE(testsupport::activate(*formWidget())); // as a window manager gives the activation back
    EXPECT_TRUE(dialogActive);
    EXPECT_GE(staggers(), before + 2);
    EXPECT_TRUE(Timer1().isEnabled()) << "trial 2 goes on";
    EXPECT_TRUE(controls().Command5->isEnabled()) << "closing the dialog ran Form_Activate";
    EXPECT_TRUE(savedBytes().contains("\r\n1,15,0,15.0\r\n"));
}

} // namespace
} // namespace app::test
