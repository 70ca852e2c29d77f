// The real main window with the real sound control: presses the help button, which plays the help
// cue and opens the help window. Keeps the event loop running for the given milliseconds so that
// the cue can load and play, then quits. Prints "cue-requested-ms <epoch milliseconds>" at the
// moment of the press, so that a recording can be lined up with it.
// Usage: help_cue_probe [milliseconds]   (run in the folder that holds pinpon.wav)

#include "app/form1.h"
#include "engine/generator.h"
#include "help/exitquestion.h"
#include "help/soundmmcontrol.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::installFontSubstitutions();
    const int runMs = argc > 1 ? std::atoi(argv[1]) : 1500;

    rw::ClockRandomSource random;
    help::SoundMMControl mmControl;
    help::MessageBoxExitQuestion exitQuestion;
    app::Form1 form(random, mmControl, exitQuestion);
    form.Form_Load();
    form.Show();

    QTimer::singleShot(0, [&] {
        std::printf("cue-requested-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        form.Command8->click();
    });
    // exit(), not quit(): quit() first asks every window to close, and the main window refuses.
    QTimer::singleShot(runMs, &application, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
