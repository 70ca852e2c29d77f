#pragma once

#include "app/form1adapter.h"
#include "app/form1controls.h"
#include "app/form1layout.h"
#include "app/resultexport.h"
#include "engine/generator.h"
#include "engine/runcontrol.h"
#include "engine/walkengine.h"
#include "forms/form.h"
#include "forms/mmcontrol.h"
#include "graphs/classwindow.h"
#include "graphs/form2.h"
#include "graphs/form3.h"
#include "graphs/staggerswindow.h"
#include "help/form4.h"
#include "pool/classpool.h"

#include <functional>
#include <memory>
#include <optional>

namespace rw { class RandomSource; }
namespace help { class ExitQuestion; }

namespace app {

// The main window: title banner, button row, the result table of 51 trials, the walk field with
// the walker, the readouts, the start and stop buttons and the mode options. It owns the engine
// and run control for the life of the program; they show their results and decisions on its
// controls through its adapter. Its handlers only call into them, the sound cue and the other
// windows.
class Form1 final : public forms::Form {
public:
    static constexpr forms::TwipsRect kInnerArea = layout::kInnerArea;

    // The sound cues of the initialize and help buttons, and of the exit button.
    static constexpr const char* kCue = "pinpon.wav";
    static constexpr const char* kExitCue = "endpinpon.wav";

    // end: what a Yes to the exit question does; by default both timers stop and the runtime ends
    // the program.
    Form1(forms::Runtime& runtime, rw::RandomSource& random, forms::MMControl& mmControl,
          help::ExitQuestion& exitQuestion, std::function<void()> end = {});
    ~Form1() override;

    // The load event: raised once by the start-up, before the first Show.
    void Form_Load();

    // After the first Show, on a platform that keeps the results across a reload (a browser tab):
    // the trials kept from before the reload come back, the table, the average, the counters and
    // the mode as they were, as after a stop (a trial under way then is not kept); the start
    // button goes on with the next trial.
    void restoreKeptResults();

    // The class window, opened or brought to the front, with these files read into it first (the
    // command line's files); its results stay for the life of the main window.
    graphs::ClassWindow& showClassResults(std::vector<forms::OpenedFile> files = {});

    // The window in which the number of staggers changes, opened or brought to the front, in the
    // mode the main window shows when it opens.
    graphs::StaggersWindow& showStaggers();
    // The trials that window makes at once go on from this generator state (a replay's, the same on
    // every platform); without it, from the system's entropy, taken when they are first made.
    void seedStaggersTrials(uint64_t state) { m_staggersGenerator = rw::Generator(state); }

protected:
    // A close from the window manager is the exit button while that is usable; otherwise it is
    // ignored, so the main window is never lost.
    void windowManagerClose() override;

private:
    // The tests reach the controls, the timers and the walk state through this; it is defined
    // in the tests only.
    friend struct Form1TestAccess;

    // Event handlers, wired to their controls and timers in the constructor.
    void Form_Activate() override;
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // The table has changed: the menu's entries, and what the platform keeps across a reload.
    void resultsChanged();
    // The trial just recorded, said once to a screen reader.
    void announceTrial();

    Form1Controls m_controls;
    // The context menu that copies and saves the result table.
    ResultMenu m_results;
    std::unique_ptr<forms::Timer> Timer1;
    std::unique_ptr<forms::Timer> Timer2;
    forms::MMControl& MMControl1;
    help::ExitQuestion& m_exitQuestion;
    std::function<void()> m_end;
    std::string m_kept;     // what the platform keeps now
    bool m_restoring = false;

    forms::DefaultInstance<graphs::Form2> m_form2;
    forms::DefaultInstance<graphs::Form3> m_form3;
    forms::DefaultInstance<help::Form4> m_form4;
    rw::pool::ClassPool m_classPool;
    forms::DefaultInstance<graphs::ClassWindow> m_classWindow;
    std::optional<rw::Generator> m_staggersGenerator;
    forms::DefaultInstance<graphs::StaggersWindow> m_staggersWindow;

    Form1Adapter m_adapter;
    rw::WalkEngine m_engine;
    rw::RunControl m_runControl;
};

} // namespace app
