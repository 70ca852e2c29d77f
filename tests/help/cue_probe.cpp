// Does what the help button does with the real sound control: the help cue, then the help
// window. Keeps the event loop running for the given milliseconds so that the cue can load and
// play, then quits. Prints "cue-requested-ms <epoch milliseconds>" at the moment it asks for the
// cue, so that a recording can be lined up with it.
// Usage: help_cue_probe [milliseconds]   (run in the folder that holds pinpon.wav)

#include "help/form4.h"
#include "help/mmcontrol.h"
#include "help/soundmmcontrol.h"
#include "ui/defaultinstance.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installFontSubstitutions();
    const int runMs = argc > 1 ? std::atoi(argv[1]) : 1500;

    help::SoundMMControl MMControl1;
    ui::DefaultInstance<help::Form4> form4([] { return new help::Form4(); });

    QTimer::singleShot(0, [&] {
        std::printf("cue-requested-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        help::PlayCue(MMControl1, QStringLiteral("pinpon.wav"));
        form4.Show();
    });
    QTimer::singleShot(runMs, &app, &QCoreApplication::quit);
    return app.exec();
}
