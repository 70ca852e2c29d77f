// The real program with the real sound control: presses the help button, which plays the help
// cue and opens the help window. Keeps the event loop running for the given milliseconds so that
// the cue can load and play, then quits. Prints "cue-requested-ms <epoch milliseconds>" at the
// moment of the press, so that a recording can be lined up with it.
// Usage: help_cue_probe [milliseconds]   (run in the folder that holds pinpon.wav)

#include "app/form1.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int runMs = argc > 1 ? std::atoi(argv[1]) : 1500;
    return app::runProgram(argc, argv, [runMs](app::Form1& form) {
        auto* helpButton = form.findChild<QPushButton*>(QStringLiteral("Command8"));
        if (!helpButton) {
            std::fprintf(stderr, "help_cue_probe: the main window has no Command8\n");
            std::exit(2);
        }
        QTimer::singleShot(0, helpButton, [helpButton] {
            std::printf("cue-requested-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
            helpButton->click();
        });
        // exit(), not quit(): quit() first asks every window to close, and the main window refuses.
        QTimer::singleShot(runMs, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    });
}
