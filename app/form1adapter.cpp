/*
 * Implements the engine's display and run control's panel on Form1's controls. Texts go to labels
 * and table cells, the sprite moves inside the walk field, usability and timer switches go to the
 * buttons and timers, and the graph button opens one of the two graph windows by mode. Changes of
 * usability and of timer state, and each recorded trial, are written to the runtime's trace. Each
 * write to a distance cell calls back to Form1.
 */
#include "app/form1adapter.h"

#include "app/form1controls.h"
#include "graphs/form2.h"
#include "graphs/form3.h"

#include <string>

namespace app {

// The run's steps go to the runtime's trace: the end-to-end tests check the timers' schedule by
// them.
Form1Adapter::Form1Adapter(forms::Runtime& runtime, const Form1Controls& controls, forms::Timer& timer1,
                           forms::Timer& timer2, forms::DefaultInstance<graphs::Form2>& form2,
                           forms::DefaultInstance<graphs::Form3>& form3, std::function<void()> distancesChanged)
    : m_runtime(runtime), m_controls(controls), m_timer1(timer1), m_timer2(timer2), m_form2(form2), m_form3(form3),
      m_distancesChanged(std::move(distancesChanged))
{
}

void Form1Adapter::switchTimer(forms::Timer& timer, int number, bool on)
{
    // Only a real change is traced, so a repeated request leaves the trace unchanged; setEnabled
    // runs either way.
    if (timer.Enabled() != on)
        m_runtime.trace("Timer" + std::to_string(number) + (on ? " on" : " off"));
    timer.setEnabled(on);
}

void Form1Adapter::MoveSprite(float left, int16_t top)
{
    // The sprite Picture2 is moved inside the walk field Picture1.
    m_controls.Picture1->Move(*m_controls.Picture2, left, top);
}

void Form1Adapter::ShowX(std::string_view text)
{
    m_controls.Label2->setCaption(text);
}

void Form1Adapter::ShowY(std::string_view text)
{
    m_controls.Label4->setCaption(text);
}

void Form1Adapter::ShowStaggerCount(std::string_view text)
{
    m_controls.Label6->setCaption(text);
}

void Form1Adapter::ShowTrialNumber(std::string_view text)
{
    m_controls.Label72->setCaption(text);
}

void Form1Adapter::SetTableCell(rw::TableRow row, int column, std::string_view text)
{
    forms::Label* cell = nullptr;
    switch (row) {
    case rw::TableRow::xz: cell = m_controls.xz(column); break;
    case rw::TableRow::yz: cell = m_controls.yz(column); break;
    case rw::TableRow::kr: cell = m_controls.kr(column); break;
    }
    cell->setCaption(text);
    // Screen readers say the cell's name ("ｘ座標 7回目") and then this.
    cell->setAccessibleDescription(text);
    // Only the distance row reaches Form1. An empty text, such as a cleared cell, is not traced
    // but still calls back, so a cleared table is seen too.
    if (row == rw::TableRow::kr) {
        if (!text.empty())
            m_runtime.trace("trial " + std::to_string(column) + " recorded");
        m_distancesChanged();
    }
}

void Form1Adapter::ShowAverage(std::string_view text)
{
    m_controls.Label74->setCaption(text);
}

void Form1Adapter::StopStaggerTimer()
{
    switchTimer(m_timer1, 1, false);
}

rw::Mode Form1Adapter::SelectedMode() const
{
    // A selected Option1 gives Planar; anything else gives Linear.
    return m_controls.Option1->Value() ? rw::Mode::Planar : rw::Mode::Linear;
}

void Form1Adapter::SetUsable(rw::Control control, bool usable)
{
    forms::Control* target = nullptr;
    switch (control) {
    case rw::Control::Command1: target = m_controls.Command1; break;
    case rw::Control::Command2: target = m_controls.Command2; break;
    case rw::Control::Command3: target = m_controls.Command3; break;
    case rw::Control::Command4: target = m_controls.Command4; break;
    case rw::Control::Command5: target = m_controls.Command5; break;
    case rw::Control::Command6: target = m_controls.Command6; break;
    case rw::Control::Command7: target = m_controls.Command7; break;
    case rw::Control::Command8: target = m_controls.Command8; break;
    case rw::Control::Option1: target = m_controls.Option1; break;
    case rw::Control::Option2: target = m_controls.Option2; break;
    }
    // Traced as, for example, "Command6 usable", and only when the state actually changes.
    if (target->Enabled() != usable)
        m_runtime.trace(target->Name() + (usable ? " usable" : " unusable"));
    target->setEnabled(usable);
}

void Form1Adapter::SetTimer(rw::TimerId timer, bool on)
{
    // Any id other than Timer1 switches Timer2.
    if (timer == rw::TimerId::Timer1)
        switchTimer(m_timer1, 1, on);
    else
        switchTimer(m_timer2, 2, on);
}

void Form1Adapter::ShowGraphWindow(rw::Mode mode)
{
    // Linear opens Form2; any other mode opens Form3.
    if (mode == rw::Mode::Linear)
        m_form2.Show();
    else
        m_form3.Show();
}

} // namespace app
