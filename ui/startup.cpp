#include "ui/startup.h"

#include "app/form1.h"
#include "engine/generator.h"
#include "help/exitquestion.h"
#include "ui/commandline.h"
#include "ui/displaycheck.h"
#include "ui/fonts.h"
#include "ui/keyboard.h"
#include "ui/openfiles.h"
#include "ui/placement.h"
#include "ui/qtforms.h"
#include "ui/soundmmcontrol.h"
#include "ui/translation.h"
#include "ui/windowicon.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

namespace ui {

int runProgram(int& argc, char** argv, const std::function<void(app::Form1&)>& shown)
{
    // The program's own options first: --help and --version need no display, and the scale
    // must be set before Qt starts.
    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(usageText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Version:
        std::fputs(versionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "randomwalk: %s (see randomwalk --help)\n", commandLine.problem.c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    // Without a display Qt would abort with a long message; say it in one line instead.
    if (const std::string problem = displayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }

    const QRect mainWindow = toPixels(app::Form1::kInnerArea);
    std::optional<StartupMessageGuard> startupGuard(std::in_place);
    std::string scaleAdvice; // said once the arguments are known to be good
    if (commandLine.scale == "fit") {
        if (const QByteArray factor = fitScaleFactor(argc, argv, mainWindow); !factor.isEmpty())
            qputenv("QT_SCALE_FACTOR", factor);
    } else if (!commandLine.scale.empty()) {
        scaleAdvice = scaleAdviceOnScreen(argc, argv, mainWindow, commandLine.scale);
        qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(commandLine.scale));
    }
    // Each stagger changes a few small areas of the window. Through X shared memory every such
    // flush waits for the server's completion event, which costs more than sending the few
    // kilobytes over the socket: a whole run under Xvfb took 0.61% of a core with it and 0.36%
    // without (bench/runcost.sh). A user's own setting of the variable stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    startupGuard.reset();
    // Qt has taken out the options it knows; whatever is left and not ours is a mistake, which
    // would otherwise pass unnoticed.
    if (const std::string problem = unknownArgument(argc, argv); !problem.empty()) {
        std::fprintf(stderr, "randomwalk: %s (see randomwalk --help)\n", problem.c_str());
        return 2;
    }
    if (!scaleAdvice.empty())
        std::fprintf(stderr, "%s\n", scaleAdvice.c_str());
    QApplication::setApplicationName(QStringLiteral("randomwalk"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.randomwalk.Randomwalk"));
    installFontSubstitutions(); // before the first widget
    installJapaneseQtTranslation(application);
    QApplication::setWindowIcon(windowIcon());
    EnterPressesButtons enterPressesButtons(application);
    placeFormsOnScreen(mainWindow);

    QtRuntime runtime;
    rw::ClockRandomSource random;
    SoundMMControl mmControl;
    help::MessageBoxExitQuestion exitQuestion(runtime);
    app::Form1 form(runtime, random, mmControl, exitQuestion);
    form.Form_Load();
    // Qt Multimedia stays out of the way of the first paint, and out of the way of the first
    // cue too: it loads as soon as the window has painted, while the pupil is still reading.
    afterFirstPaint(*widget(form.window()), [&mmControl] {
        mmControl.prepare({QString::fromLatin1(app::Form1::kCue), QString::fromLatin1(app::Form1::kExitCue)});
    });
    form.Show();
    if (!commandLine.classFiles.empty()) {
        QStringList paths;
        for (const std::string& path : commandLine.classFiles)
            paths.append(QFile::decodeName(path.c_str()));
        form.showClassResults(readAll(paths, rw::pool::kMaxSourceBytes));
    }
    if (shown)
        shown(form);
    return QApplication::exec();
}

} // namespace ui
