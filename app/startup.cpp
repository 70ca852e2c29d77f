/*
 * Starts the program. It checks for a display, creates the Qt application, sets its name, fonts,
 * translation and icon, builds the main window with its random source, sound control and exit
 * question, and runs the event loop. The collaborators are declared before the form on this stack
 * frame, so they are destroyed after it.
 */
#include "app/startup.h"

#include "app/displaycheck.h"
#include "app/form1.h"
#include "app/pixelart.h"
#include "engine/generator.h"
#include "help/exitquestion.h"
#include "help/soundmmcontrol.h"
#include "help/translation.h"
#include "ui/fonts.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>

namespace app {

int runProgram(int& argc, char** argv, const std::function<void(Form1&)>& shown)
{
    // Without a display Qt would abort with a long message; say it in one line instead.
    if (const std::string problem = displayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }

    // The guard exists only while QApplication is constructed; reset destroys it right after.
    std::optional<StartupMessageGuard> startupGuard(std::in_place);
    QApplication application(argc, argv);
    startupGuard.reset();
    QApplication::setApplicationName(QStringLiteral("randomwalk"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.randomwalk.Randomwalk"));
    ui::installFontSubstitutions(); // before the first widget
    help::installJapaneseQtTranslation(application);
    QApplication::setWindowIcon(windowIcon());

    rw::ClockRandomSource random;
    help::SoundMMControl mmControl;
    help::MessageBoxExitQuestion exitQuestion;
    Form1 form(random, mmControl, exitQuestion);
    // Form_Load runs before Show, so the window is set up before it first appears.
    form.Form_Load();
    form.Show();
    if (shown)
        shown(form);
    return QApplication::exec();
}

} // namespace app
