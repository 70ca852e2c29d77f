#include "ui/formtimer.h"

namespace ui {

FormTimer::FormTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), m_onTick(std::move(onTick))
{
    // A coarse timer may fire up to 5% early; the walk's pace is counted in whole ticks.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::fire);
}

void FormTimer::setEnabled(bool on)
{
    if (!on)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void FormTimer::fire()
{
    if (m_onTick)
        m_onTick();
}

} // namespace ui
