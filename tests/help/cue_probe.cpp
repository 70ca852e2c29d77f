// The real program with the real sound control: presses the help button, which plays the help
// cue and opens the help window. Prints "cue-requested-ms <epoch milliseconds>" at the moment of
// each press, so that a recording can be lined up with it, and "cues-named-ms <epoch
// milliseconds>" once the sound log has named both cue files, "cues-decoded-ms ..." once it has
// said both are decoded.
//
// Usage: help_cue_probe STOP [PRESSES [GAP_MS [FIRST_MS]]]
//   (run in the folder that holds pinpon.wav)
//   Presses the button PRESSES times (default 1), GAP_MS apart (default 2000), the first FIRST_MS
//   after the main window is shown (default 0: at once, before the first paint). Then it lives
//   until STOP happens and exits 0:
//     a file path  until that file exists, which whoever listens creates once it has heard what
//                  it waited for;
//     prepared     until the sound log has named the files of both cues and both are decoded
//                  (it needs QT_LOGGING_RULES=randomwalk.sound.info=true): the program has
//                  readied them. An exit while Qt still decodes one leaves Qt's buffers behind,
//                  which the leak checker of a sanitizer build reports.
//   As a safety net it exits 3 after 60 s without STOP.

#include "app/form1.h"
#include "ui/qtforms.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

constexpr int kGiveUpMs = 60'000;
constexpr int kStopPollMs = 20;

// The cue files the sound log has named so far (its lines read: sound cue "NAME" from PATH).
std::set<QString> s_cuesNamed;
std::set<QString> s_cuesDecoded; // by path: lines "sound cue PATH decoded"
QtMessageHandler s_nextHandler = nullptr;

void noteCues(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("randomwalk.sound")) {
        if (message.startsWith(QLatin1String("randomwalk: sound cue /")) && message.endsWith(QLatin1String(" decoded")) &&
            s_cuesDecoded.insert(message).second && s_cuesDecoded.size() == 2) {
            std::printf("cues-decoded-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
        }
        for (const char* cue : {app::Form1::kCue, app::Form1::kExitCue}) {
            if (message.contains(QStringLiteral("sound cue \"%1\" from").arg(QLatin1String(cue))) &&
                s_cuesNamed.insert(QLatin1String(cue)).second && s_cuesNamed.size() == 2) {
                std::printf("cues-named-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
            }
        }
    }
    s_nextHandler(type, context, message);
}

void pressHelp(QPushButton* helpButton)
{
    std::printf("cue-requested-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
    helpButton->click();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: help_cue_probe STOP [PRESSES [GAP_MS [FIRST_MS]]]\n");
        return 2;
    }
    const QString stop = QString::fromLocal8Bit(argv[1]);
    const bool untilPrepared = stop == QLatin1String("prepared");
    s_nextHandler = qInstallMessageHandler(noteCues);
    const int presses = argc > 2 ? std::atoi(argv[2]) : 1;
    const int gapMs = argc > 3 ? std::atoi(argv[3]) : 2000;
    const int firstMs = argc > 4 ? std::atoi(argv[4]) : 0;
    // The program's own arguments end here; Qt sees only the program name.
    int programArgc = 1;
    return ui::runProgram(programArgc, argv, [&](app::Form1& form) {
        auto* helpButton = ui::widget(form.window())->findChild<QPushButton*>(QStringLiteral("Command8"));
        if (!helpButton) {
            std::fprintf(stderr, "help_cue_probe: the main window has no Command8\n");
            std::exit(2);
        }
        for (int press = 0; press < presses; ++press)
            QTimer::singleShot(firstMs + press * gapMs, helpButton, [helpButton] { pressHelp(helpButton); });

        auto* watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, [stop, untilPrepared] {
            const bool stopped =
                untilPrepared ? s_cuesNamed.size() == 2 && s_cuesDecoded.size() == 2 : QFileInfo::exists(stop);
            // exit(), not quit(): quit() first asks every window to close, and the main window refuses.
            if (stopped)
                QCoreApplication::exit(0);
        });
        watch->start(kStopPollMs);
        QTimer::singleShot(kGiveUpMs, QCoreApplication::instance(), [] {
            std::fprintf(stderr, "help_cue_probe: nothing stopped it within %d s\n", kGiveUpMs / 1000);
            QCoreApplication::exit(3);
        });
    });
}
