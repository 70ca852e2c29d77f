/*
 * Tests the exit question: each test shows a main window, calls MessageBoxExitQuestion::Ask on it,
 * and lets a 10 ms poll timer find the visible QMessageBox, record how it looks in a SeenBox, and
 * answer it. The parameterized cases answer by clicking or by keys. A proxy style checks that the
 * buttons stay plain, and the translation tests install Qt's Japanese texts and remove them again
 * in TearDown.
 */
#include "help/exitquestion.h"
#include "ui/translation.h"
#include "ui/keyboard.h"
#include "ui/qtforms.h"

#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// What the box looked like while Ask was waiting for the answer.
struct SeenBox {
    bool found = false;
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    bool yesIsDefault = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    bool modal = false;
    QString yesText;
    QString noText;
    bool buttonIcons = false;
};

// Hidden boxes are skipped, so a box that has closed after its answer no longer counts; the check
// after the answer depends on this.
QMessageBox* openMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Asks the question; once the box is up, looks at it and answers with `answer`. A box that
// somehow stays open is rejected after a few seconds, so the test can never hang.
int askAndAnswer(ui::QtWindow* parent, SeenBox& seen, const std::function<void(QMessageBox&)>& answer)
{
    // The answer is read right after Ask returns, so both timers must fire from the event loop
    // that runs while Ask waits.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = openMessageBox();
        if (!box)
            return;
        // Stopping first means the box is read and answered only once, even if answering it takes
        // more than one tick.
        poll.stop();
        seen.found = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.buttons = box->standardButtons();
        seen.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        seen.icon = box->icon();
        seen.parent = box->parentWidget();
        seen.modal = box->isModal();
        // A missing button leaves its text empty instead of dereferencing a null pointer.
        seen.yesText = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
        seen.noText = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
        for (const QAbstractButton* button : box->buttons())
            seen.buttonIcons = seen.buttonIcons || !button->icon().isNull();
        answer(*box);
    });
    poll.start();
    // If nobody answers within 5000 ms, the box is rejected. The test then fails on its
    // expectations instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QMessageBox* box = openMessageBox())
            box->reject();
    });
    giveUp.start(5000);

    // Both timers live on this stack frame, so they are gone once this call returns and cannot
    // touch a later test's box.
    ui::QtRuntime runtime;
    help::MessageBoxExitQuestion question(runtime);
    int answered = 0;
    question.Ask(*parent, [&](int ret) { answered = ret; });
    return answered;
}

struct AnswerCase {
    const char* name;
    std::function<void(QMessageBox&)> answer;
    int expected;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const AnswerCase& row, std::ostream* out)
{
    *out << row.name;
}

// The program's Enter-presses-buttons rule is in force, as in the program; the box keeps its
// own keys all the same.
class ExitQuestionTest : public testing::TestWithParam<AnswerCase> {
protected:
    // The Enter rule is installed on the application for each test. The key cases therefore show
    // that the box's own Return, Enter and Escape handling still wins.
    ui::EnterPressesButtons enterPressesButtons{*QCoreApplication::instance()};
    forms::WindowEvents events;
    forms::Desk desk;
    ui::QtWindow mainWindow{"main", "main", {0, 0, 3000, 2000}, events, desk};
    void SetUp() override { mainWindow.show(); }
};

// A key goes to the widget that has the focus in the box (its default button when it opens).
void typeInto(QMessageBox& box, Qt::Key key)
{
    // With no focus widget, the box itself receives the key.
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key);
}

TEST_P(ExitQuestionTest, AsksOnTheMainWindowAndReturnsTheAnswer)
{
    SeenBox seen;
    const int ret = askAndAnswer(&mainWindow, seen, GetParam().answer);

    ASSERT_TRUE(seen.found) << "no message box appeared";
    EXPECT_EQ(ret, GetParam().expected);
    EXPECT_EQ(seen.text, QStringLiteral("終了していいですか？"));
    EXPECT_EQ(seen.title, QStringLiteral("ランダムウォーク"));
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(seen.yesIsDefault);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.parent, &mainWindow);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(openMessageBox(), nullptr) << "the box stays open after the answer";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitQuestionTest,
    testing::Values(AnswerCase{"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, help::kAnswerYes},
                    AnswerCase{"No", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, help::kAnswerNo},
                    // Yes is the default button: Enter answers Yes.
                    AnswerCase{"EnterKey", [](QMessageBox& b) { typeInto(b, Qt::Key_Return); }, help::kAnswerYes},
                    AnswerCase{"KeypadEnterKey", [](QMessageBox& b) { typeInto(b, Qt::Key_Enter); },
                               help::kAnswerYes},
                    AnswerCase{"EscapeKey", [](QMessageBox& b) { typeInto(b, Qt::Key_Escape); }, help::kAnswerNo}),
    [](const auto& row) { return std::string(row.param.name); });

// A desktop style that puts icons on dialog buttons, as some themes do.
class IconButtonStyle : public QProxyStyle {
public:
    // Answering 1 to the dialog-button-icon hint makes the style ask for icons on buttons. The
    // test checks that the exit question's buttons still carry none.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

TEST(ExitQuestionLook, ButtonsStayPlainEvenWhereTheStyleDecoratesThem)
{
    // The style is restored by name right after the box closes and before any assertion. A failed
    // ASSERT therefore cannot leave the icon style for later tests.
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new IconButtonStyle);
    forms::WindowEvents events;
    forms::Desk desk;
    ui::QtWindow mainWindow("main", "main", {0, 0, 3000, 2000}, events, desk);
    mainWindow.show();
    SeenBox seen;
    askAndAnswer(&mainWindow, seen, [](QMessageBox& b) { b.button(QMessageBox::No)->click(); });
    QApplication::setStyle(previousStyle);

    ASSERT_TRUE(seen.found);
    EXPECT_FALSE(seen.buttonIcons);
}

// Each test removes the translators it installed, so the other tests see Qt's English texts.
class JapaneseTranslation : public testing::Test {
protected:
    void TearDown() override
    {
        // Only translators that are children of the application are removed. The missing-file case
        // checks that this same set is empty.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};

TEST_F(JapaneseTranslation, TurnsTheQuestionsButtonsJapanese)
{
    // No folder is given, so the translation is looked up in its default location. The test fails
    // if the system's Qt translations are absent.
    ASSERT_TRUE(ui::installJapaneseQtTranslation(*qApp)) << "is qt6-translations-l10n installed?";

    forms::WindowEvents events;
    forms::Desk desk;
    ui::QtWindow mainWindow("main", "main", {0, 0, 3000, 2000}, events, desk);
    mainWindow.show();
    SeenBox seen;
    askAndAnswer(&mainWindow, seen, [](QMessageBox& b) { b.button(QMessageBox::No)->click(); });
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.yesText.startsWith(QStringLiteral("はい"))) << seen.yesText.toStdString();
    EXPECT_TRUE(seen.noText.startsWith(QStringLiteral("いいえ"))) << seen.noText.toStdString();
}

TEST_F(JapaneseTranslation, MissingFileLeavesTheButtonsInEnglish)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    testing::internal::CaptureStderr();
    // An empty folder forces the not-found path. Its message goes to stderr, which is captured
    // here and must name the .qm file.
    const bool installed = ui::installJapaneseQtTranslation(*qApp, empty.path());
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(installed);
    EXPECT_NE(err.find("qtbase_ja.qm"), std::string::npos) << err;
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
    // With no translator installed, translate returns the source text unchanged, so "&Yes" stays
    // English.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

} // namespace
