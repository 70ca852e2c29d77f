// The recorded run through the desktop's forms (Qt), for the side-by-side test with the page
// (tests/web/replay_test.py): writes the windows' calls, the text the clipboard got and the file
// the save wrote into OUT_DIR.
//   replay_desktop OUT_DIR          (QT_QPA_PLATFORM=offscreen)

#include "app/form1.h"
#include "help/exitquestion.h"
#include "tests/forms/fakes/replayforms.h"
#include "ui/fonts.h"
#include "ui/qtforms.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay_desktop OUT_DIR\n");
        return 2;
    }
    QApplication application(argc, argv);
    ui::installFontSubstitutions();
    const QDir out(QString::fromLocal8Bit(argv[1]));

    ui::QtRuntime platform;
    // The save dialog answers with a file in OUT_DIR under the name it proposes.
    platform.setSaveDialogs({[&out](QWidget*, const QString&, const QString& proposed, const QString&) {
                                 return out.filePath(QFileInfo(proposed).fileName());
                             },
                             [](QWidget*, const QString& message) {
                                 std::fprintf(stderr, "save failed: %s\n", qPrintable(message));
                             }});
    forms::replay::Runtime replay(platform);
    forms::replay::RandomSource random(replay, 0x5EED'2026'1213ull, 10 * 3600.0);
    forms::replay::MMControl sound(replay);
    help::MessageBoxExitQuestion question(replay);
    app::Form1 form(replay, random, sound, question);
    form.seedStaggersTrials(0x5EED'2026'1215ull);
    form.Form_Load();
    form.Show();

    for (const auto& step : forms::replay::recordedRun()) {
        step(replay);
        // The platform's posted work, before the next step.
        while (replay.pending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    QFile lines(out.filePath(QStringLiteral("calls.txt")));
    QFile clipboard(out.filePath(QStringLiteral("clipboard.txt")));
    if (!lines.open(QIODevice::WriteOnly) || !clipboard.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }
    for (const std::string& line : replay.lines())
        lines.write(QByteArray::fromStdString(line + "\n"));
    clipboard.write(QGuiApplication::clipboard()->text().toUtf8()); // the session copies once
    return 0;
}
