#include "app/form1adapter.h"

#include "app/form1controls.h"
#include "app/spritepicture.h"
#include "graphs/form2.h"
#include "graphs/form3.h"
#include "ui/controls.h"
#include "ui/formtimer.h"
#include "ui/picturearea.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>

namespace app {
namespace {

// The run's events on the program's own clock, the monotonic one its timers keep: the end-to-end
// tests check the timers' schedule with it rather than with the reads of a loaded machine, which
// lag by varying amounts. Off unless QT_LOGGING_RULES="randomwalk.run.info=true".
Q_LOGGING_CATEGORY(lcRun, "randomwalk.run", QtWarningMsg)

long long clockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void switchTimer(ui::FormTimer& timer, int number, bool on)
{
    if (timer.isEnabled() != on)
        qCInfo(lcRun, "%lld ms: Timer%d %s", clockMs(), number, on ? "on" : "off");
    timer.setEnabled(on);
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

Form1Adapter::Form1Adapter(const Form1Controls& controls, ui::FormTimer& timer1, ui::FormTimer& timer2,
                           ui::DefaultInstance<graphs::Form2>& form2, ui::DefaultInstance<graphs::Form3>& form3,
                           std::function<void()> distancesChanged)
    : m_controls(controls), m_timer1(timer1), m_timer2(timer2), m_form2(form2), m_form3(form3),
      m_distancesChanged(std::move(distancesChanged))
{
}

void Form1Adapter::MoveSprite(float left, int16_t top)
{
    m_controls.Picture1->moveChild(m_controls.Picture2, left, top);
}

void Form1Adapter::ShowX(std::string_view text)
{
    m_controls.Label2->setText(fromView(text));
}

void Form1Adapter::ShowY(std::string_view text)
{
    m_controls.Label4->setText(fromView(text));
}

void Form1Adapter::ShowStaggerCount(std::string_view text)
{
    m_controls.Label6->setText(fromView(text));
}

void Form1Adapter::ShowTrialNumber(std::string_view text)
{
    m_controls.Label72->setText(fromView(text));
}

void Form1Adapter::SetTableCell(rw::TableRow row, int column, std::string_view text)
{
    ui::BorderedLabel* cell = nullptr;
    switch (row) {
    case rw::TableRow::xz: cell = m_controls.xz(column); break;
    case rw::TableRow::yz: cell = m_controls.yz(column); break;
    case rw::TableRow::kr: cell = m_controls.kr(column); break;
    }
    cell->setText(fromView(text));
    // Screen readers say the cell's name ("ｘ座標 7回目") and then this.
    cell->setAccessibleDescription(cell->text());
    if (row == rw::TableRow::kr) {
        if (!text.empty())
            qCInfo(lcRun, "%lld ms: trial %d recorded", clockMs(), column);
        m_distancesChanged();
    }
}

void Form1Adapter::ShowAverage(std::string_view text)
{
    m_controls.Label74->setText(fromView(text));
}

void Form1Adapter::StopStaggerTimer()
{
    switchTimer(m_timer1, 1, false);
}

rw::Mode Form1Adapter::SelectedMode() const
{
    return m_controls.Option1->isChecked() ? rw::Mode::Planar : rw::Mode::Linear;
}

void Form1Adapter::SetUsable(rw::Control control, bool usable)
{
    QWidget* widget = nullptr;
    switch (control) {
    case rw::Control::Command1: widget = m_controls.Command1; break;
    case rw::Control::Command2: widget = m_controls.Command2; break;
    case rw::Control::Command3: widget = m_controls.Command3; break;
    case rw::Control::Command4: widget = m_controls.Command4; break;
    case rw::Control::Command5: widget = m_controls.Command5; break;
    case rw::Control::Command6: widget = m_controls.Command6; break;
    case rw::Control::Command7: widget = m_controls.Command7; break;
    case rw::Control::Command8: widget = m_controls.Command8; break;
    case rw::Control::Option1: widget = m_controls.Option1; break;
    case rw::Control::Option2: widget = m_controls.Option2; break;
    }
    if (widget->isEnabled() != usable)
        qCInfo(lcRun, "%lld ms: %s %s", clockMs(), qUtf8Printable(widget->objectName()), usable ? "usable" : "unusable");
    widget->setEnabled(usable);
}

void Form1Adapter::SetTimer(rw::TimerId timer, bool on)
{
    if (timer == rw::TimerId::Timer1)
        switchTimer(m_timer1, 1, on);
    else
        switchTimer(m_timer2, 2, on);
}

void Form1Adapter::ShowGraphWindow(rw::Mode mode)
{
    if (mode == rw::Mode::Linear)
        m_form2.Show();
    else
        m_form3.Show();
}

} // namespace app
