/*
 * Builds the main window and wires it together: the controls, the result menu, two timers,
 * factories for the secondary windows, and the adapter through which the engine and run control
 * draw on the controls. Members are initialized in declaration order, so each takes only those
 * declared before it. Button clicks and timer ticks only pass on to run control, the engine, the
 * sound cue or a secondary window. Each write to a distance cell comes back through
 * resultsChanged, which refreshes the menu, keeps the table's text for a reload and sets the
 * unsaved-work flag. restoreKeptResults replays kept trials with m_restoring set, so that path
 * stays quiet until the replay ends.
 */
#include "app/form1.h"

#include "app/keptresults.h"
#include "app/walkfield.h"
#include "engine/runpanel.h"
#include "help/cue.h"
#include "help/exitquestion.h"

namespace app {

Form1::Form1(forms::Runtime& runtime, rw::RandomSource& random, forms::MMControl& mmControl,
             help::ExitQuestion& exitQuestion, std::function<void()> end)
    : forms::Form(runtime, "Form1", " ランダムウォーク", kInnerArea),
      m_controls(window()),
      m_results(runtime, window(), m_controls),
      Timer1(runtime.newTimer(rw::kTimer1IntervalMs, [this] { Timer1_Timer(); })),
      Timer2(runtime.newTimer(rw::kTimer2IntervalMs, [this] { Timer2_Timer(); })),
      MMControl1(mmControl),
      m_exitQuestion(exitQuestion),
      m_end(std::move(end)),
      m_form2(runtime,
              [this] {
                  // m_engine is declared after this member, so this factory may run only once the
                  // constructor has finished. It hands the graph a callable that reads the
                  // recorded trials when it is called.
                  return std::make_unique<graphs::Form2>(this->runtime(), m_engine.dosu(),
                                                         [this] { return m_engine.RecordedTrials(); });
              }),
      m_form3(runtime,
              [this] {
                  return std::make_unique<graphs::Form3>(this->runtime(), m_engine.dosu(),
                                                         [this] { return m_engine.RecordedTrials(); });
              }),
      m_form4(runtime, [this] { return std::make_unique<help::Form4>(this->runtime()); }),
      m_classWindow(runtime, [this] { return std::make_unique<graphs::ClassWindow>(this->runtime(), m_classPool); }),
      m_staggersWindow(runtime,
                       [this] {
                           // The generator is made from entropy on the first open, unless
                           // seedStaggersTrials has already set it. Later opens go on from its
                           // state.
                           if (!m_staggersGenerator)
                               m_staggersGenerator.emplace(rw::EntropySeed());
                           // The mode is read from the option buttons at the moment the window is
                           // created.
                           const rw::Mode mode = m_controls.Option2->Value() ? rw::Mode::Linear : rw::Mode::Planar;
                           return std::make_unique<graphs::StaggersWindow>(this->runtime(), mode, *m_staggersGenerator);
                       }),
      m_adapter(runtime, m_controls, *Timer1, *Timer2, m_form2, m_form3, [this] { resultsChanged(); }),
      m_engine(m_adapter, random),
      m_runControl(m_engine, m_adapter, m_adapter)
{
    // Without an end from the caller, a Yes also drops what is kept for a reload, both the results
    // and the class results, and clears the unsaved-work flag before the runtime ends.
    if (!m_end) {
        m_end = [this] {
            Timer1->setEnabled(false);
            Timer2->setEnabled(false);
            this->runtime().keepForReload(forms::Kept::Results, {});
            this->runtime().keepForReload(forms::Kept::ClassResults, {});
            this->runtime().setUnsavedWork(false);
            this->runtime().End();
        };
    }
    // Copying or saving the table through its menu counts as keeping the work.
    m_results.onKept([this] { this->runtime().setUnsavedWork(false); });
    window().addMenuSeparator();
    window().addMenuEntry("クラスの結果を集める...", forms::Shortcut::None, [this] { showClassResults(); });
    window().addMenuEntry("ふらつき回数を変えて調べる...", forms::Shortcut::None, [this] { showStaggers(); });

    m_controls.Command2->onClick([this] { Command2_Click(); });
    m_controls.Command3->onClick([this] { Command3_Click(); });
    m_controls.Command4->onClick([this] { Command4_Click(); });
    m_controls.Command5->onClick([this] { Command5_Click(); });
    m_controls.Command6->onClick([this] { Command6_Click(); });
    m_controls.Command7->onClick([this] { Command7_Click(); });
    m_controls.Command8->onClick([this] { Command8_Click(); });

    // The destructor clears this again, so the runtime is not left pointing at a destroyed window.
    runtime.setMainWindow(&window());
}

graphs::ClassWindow& Form1::showClassResults(std::vector<forms::OpenedFile> files)
{
    graphs::ClassWindow& classWindow = m_classWindow.Show();
    // An empty list only opens the window or brings it to the front.
    if (!files.empty())
        classWindow.addFiles(std::move(files));
    return classWindow;
}

graphs::StaggersWindow& Form1::showStaggers()
{
    return m_staggersWindow.Show();
}

Form1::~Form1()
{
    runtime().setMainWindow(nullptr);
}

void Form1::Form_Load()
{
    m_engine.LoadStartValues();
}

void Form1::resultsChanged()
{
    // The menu is refreshed on every change, even during a restore; only the keeping and the
    // announcing wait.
    m_results.refresh();
    if (m_restoring)
        return;
    // This is the table's text together with the mode. A write that leaves it the same text
    // changes nothing that is kept or said.
    std::string kept = keptText(readShownResults(m_controls), m_controls.Option2->Value());
    if (kept == m_kept)
        return;
    // A trial more is work to keep; a cleared table is none.
    const bool recorded = kept.size() > m_kept.size();
    runtime().setUnsavedWork(recorded);
    m_kept = std::move(kept);
    runtime().keepForReload(forms::Kept::Results, m_kept);
    if (recorded)
        announceTrial();
}

namespace {

// A minus a screen reader says as minus, not as a hyphen.
std::string spoken(std::string text)
{
    // Only a leading minus is replaced, so "-3" becomes "−3"; an empty text stays empty.
    if (!text.empty() && text.front() == '-')
        text.replace(0, 1, "−");
    return text;
}

} // namespace

void Form1::announceTrial()
{
    const ShownResults shown = readShownResults(m_controls);
    // An empty table has nothing to say.
    if (shown.trials.empty())
        return;
    const ShownResults::Trial& last = shown.trials.back();
    window().announce(last.number + "回目　ｘ " + spoken(last.x) + "　ｙ " + spoken(last.y) + "　距離 " + last.distance);
}

void Form1::restoreKeptResults()
{
    const std::optional<KeptResults> kept = parseKept(runtime().keptForReload(forms::Kept::Results));
    // Class results that fail to restore are dropped from what is kept, so the same text is not
    // read again after the next reload.
    if (!m_classPool.restore(runtime().keptForReload(forms::Kept::ClassResults)))
        runtime().keepForReload(forms::Kept::ClassResults, {});
    // If nothing readable was kept, the kept slot is cleared and the window stays as it loaded.
    if (!kept) {
        runtime().keepForReload(forms::Kept::Results, {});
        return;
    }
    m_restoring = true;
    // Only Linear needs setting; otherwise the layout's default selection of Option1 stays.
    if (kept->linear)
        m_controls.Option2->setValue(true);
    rw::WalkState& w = m_engine.state();
    for (const auto& [x, y] : kept->trials) {
        // Each kept trial is replayed as a finished one: the counter advances, the walker's
        // position is set from the kept offsets from kOrigin, and RecordTrial writes the trial
        // into the table.
        ++w.ct;
        w.x = int16_t(rw::kOrigin + x);
        w.y = int16_t(rw::kOrigin + y);
        m_engine.RecordTrial();
    }
    // The stagger count is set as it stands at the end of a trial.
    w.caunt = rw::kStaggersPerTrial;
    m_restoring = false;
    // These put the buttons and timers as they are after a stop, so the start button goes on with
    // the next trial.
    m_runControl.MainWindowActivated();
    m_runControl.StopRun();
    // The restored table's text becomes the baseline, so the next change is compared against it.
    m_kept = keptText(readShownResults(m_controls), m_controls.Option2->Value());
    // Kept, not yet copied or saved: leaving again still asks.
    runtime().setUnsavedWork(true);
}

void Form1::Form_Activate()
{
    // The field is redrawn from the walk state's i each time the window is activated.
    drawWalkField(*m_controls.Picture1, m_engine.state().i);
    m_runControl.MainWindowActivated();
}

void Form1::Command2_Click()
{
    m_runControl.PrepareTrial();
}

void Form1::Command3_Click()
{
    help::PlayCue(MMControl1, kExitCue);
    // The answer arrives later through this callback; it is stored in the walk state and then
    // tested.
    m_exitQuestion.Ask(window(), [this](int answer) {
        m_engine.state().ret = int16_t(answer);
        if (m_engine.state().ret == help::kAnswerYes)
            m_end();
    });
}

void Form1::Command4_Click()
{
    help::PlayCue(MMControl1, kCue);
    m_runControl.InitializeRun();
}

void Form1::Command5_Click()
{
    m_runControl.OpenGraph();
}

void Form1::Command6_Click()
{
    m_runControl.StartRun();
}

void Form1::Command7_Click()
{
    m_runControl.StopRun();
}

void Form1::Command8_Click()
{
    help::PlayCue(MMControl1, kCue);
    m_form4.Show();
}

void Form1::Timer1_Timer()
{
    m_engine.StaggerTick();
}

void Form1::Timer2_Timer()
{
    // Whether the stop button is usable is taken as whether a run is under way.
    const bool running = m_controls.Command7->Enabled();
    m_runControl.TrialTick();
    // The tick that finds every trial made ends the run: said once.
    if (running && !m_controls.Command7->Enabled())
        window().announce(std::to_string(rw::kTrialsPerRun) + "回の試行が終わりました。距離の平均 " +
                          m_controls.Label74->Caption());
}

void Form1::windowManagerClose()
{
    // While the exit button is unusable, the close does nothing.
    if (m_controls.Command3->Enabled())
        Command3_Click();
}

} // namespace app
