#pragma once

#include "engine/runpanel.h"
#include "engine/walkdisplay.h"
#include "ui/defaultinstance.h"

#include <functional>

namespace graphs { class Form2; class Form3; }
namespace ui { class FormTimer; }

namespace app {

class Form1Controls;

// What the engine and run control see of the main window: the walk's results go to its labels,
// the sprite and the result table, run control's decisions to its buttons, option buttons and
// timers, and the graph button's window opens through the graph windows' default instances.
// Everything it works on belongs to Form1 and outlives it.
class Form1Adapter final : public rw::WalkDisplay, public rw::RunPanel {
public:
    // distancesChanged: runs after each change of a distance cell.
    Form1Adapter(const Form1Controls& controls, ui::FormTimer& timer1, ui::FormTimer& timer2,
                 ui::DefaultInstance<graphs::Form2>& form2, ui::DefaultInstance<graphs::Form3>& form3,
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
    const Form1Controls& m_controls;
    ui::FormTimer& m_timer1;
    ui::FormTimer& m_timer2;
    ui::DefaultInstance<graphs::Form2>& m_form2;
    ui::DefaultInstance<graphs::Form3>& m_form3;
    std::function<void()> m_distancesChanged;
};

} // namespace app
