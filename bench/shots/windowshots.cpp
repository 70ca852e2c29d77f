// Pictures of every window of the program after a fixed scenario, the same at every run: a whole
// planar run on a fixed random walk, its chart without and with the theory marks, then the same
// in linear mode, the help window and the exit question (answered No). Two builds that draw
// alike give pixel-identical files (bench/shots/compare.py).
//   windowshots OUTDIR     (needs a display; bench/shots/shots.sh runs it on private Xvfb servers)
// Writes main-planar.png, graph-planar.png, graph-planar-theory.png, main-linear.png,
// graph-linear.png, graph-linear-theory.png, help.png and exit-question.png, each at the device
// pixel ratio. Exit status 0 when all are written, 1 (one line on stderr) when not, 2 for a bad
// command line.

#include "app/form1.h"
#include "app/form1controls.h"
#include "engine/randomsource.h"
#include "forms/mmcontrol.h"
#include "help/exitquestion.h"
#include "ui/contextmenu.h"
#include "ui/displaycheck.h"
#include "ui/fonts.h"
#include "ui/keyboard.h"
#include "ui/qtforms.h"
#include "ui/translation.h"
#include "ui/windowicon.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

// ---------------------------------------------------------------------------------------------
// The program's side. Only this part knows the program's window classes: it starts the main
// window as the program does and presses its controls, ticks its timers and finds its other
// windows. Everything below it (the fixed walk, settling, grabbing, writing files, the scenario)
// sees plain QWidgets and these few functions.

namespace app {

// The main window's controls and timers; Form1 lets this in.
struct Form1TestAccess {
    static const Form1Controls& controls(const Form1& form) { return form.m_controls; }
    static ui::QtTimer& Timer1(Form1& form) { return dynamic_cast<ui::QtTimer&>(*form.Timer1); }
    static ui::QtTimer& Timer2(Form1& form) { return dynamic_cast<ui::QtTimer&>(*form.Timer2); }
};

} // namespace app

namespace shots {

enum class Button { Start, Graph, Initialize, Help, Exit, LinearOption };
// Timer1 walks a trial a stagger a tick and records it; Timer2 begins each trial and ends the run.
enum class Timer { Timer1, Timer2 };

class Program {
public:
    // What the program's start-up does before its first window (faces, Qt's Japanese texts, the
    // window icon, Enter on buttons), then the main window on the given random source, loaded
    // and shown; no sound.
    Program(QApplication& application, rw::RandomSource& random)
        : m_setUp(setUp(application)), m_question(m_runtime), m_form(m_runtime, random, m_sound, m_question)
    {
        m_form.Form_Load();
        m_form.Show();
    }

    QWidget& mainWindow() { return *ui::widget(m_form.window()); }

    // Presses a control of the main window; false when it is unusable.
    bool click(Button button)
    {
        const app::Form1Controls& c = app::Form1TestAccess::controls(m_form);
        forms::Control* pressed = nullptr;
        switch (button) {
        case Button::Start: pressed = c.Command6; break;
        case Button::Graph: pressed = c.Command5; break;
        case Button::Initialize: pressed = c.Command4; break;
        case Button::Help: pressed = c.Command8; break;
        case Button::Exit: pressed = c.Command3; break;
        case Button::LinearOption: pressed = c.Option2; break;
        }
        auto* control = ui::widget<QAbstractButton>(pressed);
        if (!control->isEnabled())
            return false;
        control->click();
        return true;
    }

    bool timerOn(Timer timer) { return formTimer(timer).isEnabled(); }
    // One tick, as the running timer would deliver it.
    void tick(Timer timer) { formTimer(timer).fire(); }

    // The program's open chart window or help window, or nullptr.
    static QWidget* openChart() { return openWindow({"Form2", "Form3"}); }
    static QWidget* openHelp() { return openWindow({"Form4"}); }

    // Presses the close button of an open chart or help window; false for any other window.
    static bool closeWindow(QWidget* window)
    {
        if (window != openChart() && window != openHelp())
            return false;
        auto* close = window->findChild<QPushButton*>(QStringLiteral("Command1"));
        if (!close)
            return false;
        close->click();
        return true;
    }

    // Turns on the theory marks of a chart window with the check entry of its context menu.
    static bool showTheory(QWidget* window)
    {
        auto* chart = dynamic_cast<ui::QtWindow*>(window);
        if (!chart || window != openChart() || !chart->contextMenu())
            return false;
        for (QAction* entry : chart->contextMenu()->menu().actions()) {
            if (entry->isCheckable() && !entry->isChecked()) {
                entry->trigger();
                return entry->isChecked();
            }
        }
        return false;
    }

    // Answers No to the open exit question; false when the window is no such question.
    static bool answerNo(QWidget* question)
    {
        auto* box = qobject_cast<QMessageBox*>(question);
        QAbstractButton* no = box ? box->button(QMessageBox::No) : nullptr;
        if (!no)
            return false;
        no->click();
        return true;
    }

private:
    class NoSound final : public forms::MMControl {
    public:
        void setCommand(std::string_view) override {}
        void setFileName(std::string_view) override {}
    };

    static bool setUp(QApplication& application)
    {
        QApplication::setApplicationName(QStringLiteral("randomwalk"));
        QApplication::setDesktopFileName(QStringLiteral("io.github.randomwalk.Randomwalk"));
        ui::installFontSubstitutions(); // before the first widget
        ui::installJapaneseQtTranslation(application);
        QApplication::setWindowIcon(ui::windowIcon());
        new ui::EnterPressesButtons(application); // the application's child
        return true;
    }

    static QWidget* openWindow(std::initializer_list<const char*> names)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            for (const char* name : names) {
                if (w->objectName() == QLatin1String(name) && w->isVisible())
                    return w;
            }
        }
        return nullptr;
    }

    ui::QtTimer& formTimer(Timer timer)
    {
        return timer == Timer::Timer1 ? app::Form1TestAccess::Timer1(m_form) : app::Form1TestAccess::Timer2(m_form);
    }

    bool m_setUp;
    ui::QtRuntime m_runtime;
    NoSound m_sound;
    help::MessageBoxExitQuestion m_question;
    app::Form1 m_form;
};

} // namespace shots

// ---------------------------------------------------------------------------------------------
// The probe itself: knows only QWidget, QTimer and the engine's random source.

namespace {

using shots::Button;
using shots::Program;
using shots::Timer;

constexpr int kTrials = 51;
constexpr int kTicksPerTrial = 31; // 30 staggers and the record
constexpr qint64 kSettleLimitMs = 20000;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The same walk at every run: a 32-bit linear congruential generator from a fixed seed, a fixed
// clock, and reseeding that changes nothing.
class FixedWalk final : public rw::RandomSource {
public:
    float ReadClock() override { return 36000.0f; } // 10:00
    void Reseed(float) override {}
    float NextRandom() override
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 16777216.0f; // the top 24 bits: exact, below 1
    }

private:
    std::uint32_t m_state = 20240601u;
};

// The program's own timers tick only when the probe ticks them: their real ticks (every QTimer's
// timer events) are dropped, so that a slow machine, on which the 4 s trial timer would come
// round again between two pictures, makes the same pictures. The probe itself uses no QTimer
// object (QTimer::singleShot is no QTimer).
class HoldRealTimers final : public QObject {
public:
    int held = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched)) {
            ++held;
            return true;
        }
        return false;
    }
};

QString nameOf(const QWidget* window)
{
    return window ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window->metaObject()->className()),
                                                    window->windowTitle())
                  : QStringLiteral("none");
}

// Processes events until the window (when given) is exposed and active and three rounds in a row
// found nothing to do.
void settle(QWidget* window)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer clock;
    clock.start();
    for (int quiet = 0; quiet < 3;) {
        bool busy = dispatcher->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool ready = !window || (window->windowHandle() && window->windowHandle()->isExposed() &&
                                       QApplication::activeWindow() == window);
        quiet = busy || !ready ? 0 : quiet + 1;
        if (clock.elapsed() > kSettleLimitMs) {
            throw Failure(QStringLiteral("%1 did not become active and quiet within %2 s (active: %3)")
                              .arg(nameOf(window))
                              .arg(kSettleLimitMs / 1000)
                              .arg(nameOf(QApplication::activeWindow()))
                              .toStdString());
        }
        QThread::msleep(5);
    }
}

class Camera {
public:
    explicit Camera(const QDir& folder) : m_folder(folder) {}

    // The window as drawn, children included, at the device pixel ratio.
    void shoot(QWidget& window, const QString& name)
    {
        settle(&window);
        const QImage image = window.grab().toImage();
        const QString path = m_folder.filePath(name);
        if (image.isNull() || !image.save(path, "PNG"))
            throw Failure("cannot write " + path.toStdString());
        std::printf("%s %dx%d\n", qPrintable(name), image.width(), image.height());
        ++m_written;
    }

    int written() const { return m_written; }

private:
    QDir m_folder;
    int m_written = 0;
};

void press(Program& program, Button button, const char* name)
{
    if (!program.click(button))
        throw Failure(std::string("the ") + name + " is unusable");
}

// A whole run from the start button, ticked in the order of the real timers: a Timer2 tick begins
// a trial, 31 Timer1 ticks walk and record it, and after the 51st the last Timer2 tick frees the
// buttons.
void wholeRun(Program& program)
{
    press(program, Button::Start, "start button");
    for (int trial = 1; trial <= kTrials; ++trial) {
        if (!program.timerOn(Timer::Timer2))
            throw Failure("Timer2 is off before trial " + std::to_string(trial));
        program.tick(Timer::Timer2);
        for (int n = 0; n < kTicksPerTrial; ++n) {
            if (!program.timerOn(Timer::Timer1))
                throw Failure("Timer1 went off early in trial " + std::to_string(trial));
            program.tick(Timer::Timer1);
        }
        if (program.timerOn(Timer::Timer1))
            throw Failure("trial " + std::to_string(trial) + " was not recorded after 31 ticks");
        settle(nullptr);
    }
    program.tick(Timer::Timer2);
}

// The chart the graph button opens, then with the theory marks; closed again.
void chartShots(Program& program, Camera& camera, const QString& mode)
{
    press(program, Button::Graph, "graph button");
    settle(nullptr);
    QWidget* chart = Program::openChart();
    if (!chart)
        throw Failure("the graph button opened no chart");
    camera.shoot(*chart, QStringLiteral("graph-%1.png").arg(mode));
    if (!Program::showTheory(chart))
        throw Failure("the chart's menu has no theory entry to turn on");
    camera.shoot(*chart, QStringLiteral("graph-%1-theory.png").arg(mode));
    Program::closeWindow(chart);
    settle(&program.mainWindow());
}

// The exit button's question is modal: the exit button returns only once it is answered. It is
// shot and answered No from inside its own event loop.
void exitQuestionShot(Program& program, Camera& camera)
{
    QObject inside; // ends the call below if it has not run by the time this returns
    std::string failure;
    bool asked = false;
    QTimer::singleShot(0, &inside, [&] {
        QWidget* question = QApplication::activeModalWidget();
        if (!question)
            return;
        asked = true;
        try {
            camera.shoot(*question, QStringLiteral("exit-question.png"));
        } catch (const Failure& e) {
            failure = e.what();
        }
        if (!Program::answerNo(question)) {
            failure = "the exit question has no No button";
            question->close();
        }
    });
    press(program, Button::Exit, "exit button");
    if (!failure.empty())
        throw Failure(failure);
    if (!asked)
        throw Failure("the exit button asked no question");
}

void scenario(Program& program, Camera& camera)
{
    QWidget& mainWindow = program.mainWindow();
    settle(&mainWindow);

    wholeRun(program);
    camera.shoot(mainWindow, QStringLiteral("main-planar.png"));
    chartShots(program, camera, QStringLiteral("planar"));

    press(program, Button::Initialize, "initialize button");
    press(program, Button::LinearOption, "linear option");
    settle(&mainWindow);
    wholeRun(program);
    camera.shoot(mainWindow, QStringLiteral("main-linear.png"));
    chartShots(program, camera, QStringLiteral("linear"));

    press(program, Button::Help, "help button");
    settle(nullptr);
    QWidget* helpWindow = Program::openHelp();
    if (!helpWindow)
        throw Failure("the help button opened no help window");
    camera.shoot(*helpWindow, QStringLiteral("help.png"));
    Program::closeWindow(helpWindow);
    settle(&mainWindow);

    exitQuestionShot(program, camera);
    settle(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: windowshots OUTDIR\n");
        return 2;
    }
    // Qt would abort with several lines of advice.
    if (std::string problem = ui::displayProblem(); !problem.empty()) {
        if (problem.starts_with("randomwalk: "))
            problem.erase(0, 12);
        std::fprintf(stderr, "windowshots: %s\n", problem.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    if (argc != 2) { // Qt has taken out its own options
        std::fprintf(stderr, "usage: windowshots OUTDIR\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "windowshots: cannot make the folder %s\n", argv[1]);
        return 1;
    }

    HoldRealTimers holdRealTimers;
    application.installEventFilter(&holdRealTimers);
    // The pointer in the screen's far corner, over no window: no button shows hover.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen, screen->geometry().bottomRight());

    FixedWalk random;
    Camera camera(folder);
    try {
        Program program(application, random);
        scenario(program, camera);
    } catch (const Failure& e) {
        std::fprintf(stderr, "windowshots: %s\n", e.what());
        return 1;
    }
    std::printf("%d pictures; %d real ticks of the program's timers held back\n", camera.written(),
                holdRealTimers.held);
    return 0;
}
