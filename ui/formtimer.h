#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

// A timer with an Enabled flag: turned on, it ticks one interval later and then every interval
// until turned off. Turning on a running timer changes nothing (no restart).
class FormTimer : public QObject {
    Q_OBJECT

public:
    FormTimer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    // Runs the tick handler as the timer would (for tests).
    void fire();

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
};

} // namespace ui
