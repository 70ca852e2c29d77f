// The program as it starts, with nothing set up by the test: Enter on the focused start button
// must start the run, as a click would. Exits 0 when it does, 1 when it does not (within a
// generous limit), 2 when the main window lacks its buttons.
// Usage: desktop_enter_probe   (offscreen is enough)

#include "app/form1.h"
#include "ui/qtforms.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <cstdio>

namespace {

constexpr int kGiveUpMs = 30000;

void finish(int status, const char* message)
{
    std::fprintf(status == 0 ? stdout : stderr, "desktop_enter_probe: %s\n", message);
    std::fflush(nullptr);
    // exit(), not quit(): quit() first asks every window to close, and the main window refuses.
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    return ui::runProgram(argc, argv, [](app::Form1& mainForm) {
        QWidget& form = *ui::widget(mainForm.window());
        auto* start = form.findChild<QPushButton*>(QStringLiteral("Command6"));
        auto* stop = form.findChild<QPushButton*>(QStringLiteral("Command7"));
        if (!start || !stop) {
            finish(2, "the main window has no Command6 or Command7");
            return;
        }
        // The start button's own handler runs first; this one sees what it left.
        QObject::connect(start, &QPushButton::clicked, &form, [start, stop] {
            if (!start->isEnabled() && stop->isEnabled())
                finish(0, "Enter pressed the start button and the run started");
            else
                finish(1, "the start button was pressed, but the run did not start");
        });
        QTimer::singleShot(0, &form, [&form, start] {
            if (!start->isEnabled()) {
                finish(1, "the start button is unusable after the start-up");
                return;
            }
            start->setFocus();
            // Through the window system, as a key on the keyboard arrives: to the focused button.
            QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        });
        QTimer::singleShot(kGiveUpMs, &form, [] {
            finish(1, "Enter on the focused start button pressed nothing within 30 s");
        });
    });
}
