#pragma once

#include "app/spritepicture.h"
#include "engine/runcontrol.h"
#include "engine/runpanel.h"
#include "engine/walkdisplay.h"
#include "engine/walkengine.h"
#include "graphs/form2.h"
#include "graphs/form3.h"
#include "help/form4.h"
#include "ui/defaultinstance.h"
#include "ui/formtimer.h"
#include "ui/formwindow.h"

#include <array>
#include <functional>

class QPushButton;
class QRadioButton;

namespace rw { class RandomSource; }
namespace help { class MMControl; class ExitQuestion; }
namespace ui { class BorderedLabel; class LineControl; class PictureArea; }

namespace app {

// The main window: title banner, button row, the result table of 51 trials, the walk field with
// the walker, the readouts, the start and stop buttons and the mode options. It owns the engine
// and run control for the life of the program and shows their results on its controls; its
// handlers only call into them, the sound cue and the other windows.
class Form1 final : public ui::FormWindow, public rw::WalkDisplay, public rw::RunPanel {
    Q_OBJECT

public:
    // end: what a Yes to the exit question does; by default both timers stop and the event
    // loop ends with status 0.
    Form1(rw::RandomSource& random, help::MMControl& mmControl, help::ExitQuestion& exitQuestion,
          std::function<void()> end = {});
    ~Form1() override;

    // Controls, by their layout names. The hidden Command1 and Command2 are never shown.
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    ui::PictureArea* Picture1 = nullptr;
    SpritePicture* Picture2 = nullptr;
    ui::LineControl* Line1 = nullptr;
    ui::BorderedLabel* Label1 = nullptr;
    ui::BorderedLabel* Label2 = nullptr;
    ui::BorderedLabel* Label3 = nullptr;
    ui::BorderedLabel* Label4 = nullptr;
    ui::BorderedLabel* Label5 = nullptr;
    ui::BorderedLabel* Label6 = nullptr;
    ui::BorderedLabel* Label70 = nullptr;
    ui::BorderedLabel* Label71 = nullptr;
    ui::BorderedLabel* Label72 = nullptr;
    ui::BorderedLabel* Label73 = nullptr;
    ui::BorderedLabel* Label74 = nullptr;
    ui::BorderedLabel* Label75 = nullptr;
    ui::BorderedLabel* Label76 = nullptr;
    ui::FormTimer Timer1;
    ui::FormTimer Timer2;

    // Any label of the window by its number, 1 to 76; the result table's headings and trial
    // numbers (Label7 to Label69) are reached only this way.
    ui::BorderedLabel* Label(int number) const;
    // The result table's cells; n is 1 to 51.
    ui::BorderedLabel* xz(int n) const;
    ui::BorderedLabel* yz(int n) const;
    ui::BorderedLabel* kr(int n) const;

    rw::WalkEngine& engine() { return m_engine; }

    // Event handlers.
    void Form_Load();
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

    // WalkDisplay
    void MoveSprite(float left, int16_t top) override;
    void ShowX(std::string_view text) override;
    void ShowY(std::string_view text) override;
    void ShowStaggerCount(std::string_view text) override;
    void ShowTrialNumber(std::string_view text) override;
    void SetTableCell(rw::TableRow row, int column, std::string_view text) override;
    void ShowAverage(std::string_view text) override;
    void StopStaggerTimer() override;
    rw::Mode SelectedMode() const override;

    // RunPanel
    void SetUsable(rw::Control control, bool usable) override;
    void SetTimer(rw::TimerId timer, bool on) override;
    void ShowGraphWindow(rw::Mode mode) override;

protected:
    // A close from the window manager is the exit button while that is usable; otherwise it is
    // ignored, so the main window is never lost.
    void windowManagerClose() override;

private:
    void buildControls();
    void buildResultTable();
    void setTabOrder();

    static constexpr int kTrials = 51;
    static constexpr int kLabels = 76;
    using Cells = std::array<ui::BorderedLabel*, kTrials + 1>; // [0] unused

    rw::WalkEngine m_engine;
    rw::RunControl m_runControl;
    help::MMControl& MMControl1;
    help::ExitQuestion& m_exitQuestion;
    std::function<void()> m_end;

    std::array<ui::BorderedLabel*, kLabels + 1> m_labels{}; // [0] unused
    Cells m_xz{};
    Cells m_yz{};
    Cells m_kr{};

    ui::DefaultInstance<graphs::Form2> m_form2;
    ui::DefaultInstance<graphs::Form3> m_form3;
    ui::DefaultInstance<help::Form4> m_form4;
};

} // namespace app
