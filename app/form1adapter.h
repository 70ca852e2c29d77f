#pragma once

#include "engine/runpanel.h"
#include "engine/walkdisplay.h"
#include "forms/form.h"

#include <functional>

namespace graphs { class Form2; class Form3; }

namespace app {

class Form1Controls;

// What the engine and run control see of the main window: the walk's results go to its labels,
// the sprite and the result table, run control's decisions to its buttons, option buttons and
// timers, and the graph button's window opens through the graph windows' default instances.
// Everything it works on belongs to Form1 and outlives it.
class Form1Adapter final : public rw::WalkDisplay, public rw::RunPanel {
public:
    // distancesChanged: runs after each change of a distance cell.
    Form1Adapter(forms::Runtime& runtime, const Form1Controls& controls, forms::Timer& timer1, forms::Timer& timer2,
                 forms::DefaultInstance<graphs::Form2>& form2, forms::DefaultInstance<graphs::Form3>& form3,
                 std::function<void()> distancesChanged);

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

private:
    void switchTimer(forms::Timer& timer, int number, bool on);

    forms::Runtime& m_runtime;
    const Form1Controls& m_controls;
    forms::Timer& m_timer1;
    forms::Timer& m_timer2;
    forms::DefaultInstance<graphs::Form2>& m_form2;
    forms::DefaultInstance<graphs::Form3>& m_form3;
    std::function<void()> m_distancesChanged;
};

} // namespace app
