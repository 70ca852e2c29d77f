#include "ui/formtimer.h"

#include "tests/support/testsupport.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts the ticks of a plain timer of the given interval, running beside the timer under test
// as a clock: "n ticks of the reference have passed" is the condition the tests wait for.
class ReferenceTicks {
public:
    explicit ReferenceTicks(int intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++count; });
        m_timer.start(intervalMs);
    }
    int count = 0;

private:
    QTimer m_timer;
};

TEST(FormTimer, StartsOffAndTicksOnceTurnedOnUntilTurnedOff)
{
    int ticks = 0;
    ui::FormTimer timer(20, [&] { ++ticks; });
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 20);
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return ticks >= 2; }));
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isEnabled());

    // Three intervals of a timer like it pass without a tick.
    const int stopped = ticks;
    ReferenceTicks reference(20);
    EXPECT_TRUE(testsupport::waitUntil([&] { return reference.count >= 3; }));
    EXPECT_EQ(ticks, stopped);
}

TEST(FormTimer, TurningOnARunningTimerDoesNotRestartIt)
{
    // Were it restarted, turning it on again every 20 ms would keep a 100 ms timer from ever
    // ticking.
    int ticks = 0;
    ui::FormTimer timer(100, [&] { ++ticks; });
    timer.setEnabled(true);
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] { timer.setEnabled(true); });
    again.start(20);
    EXPECT_TRUE(testsupport::waitUntil([&] { return ticks >= 2; }, 5000));
}

TEST(FormTimer, HandlerMayTurnItsOwnTimerOff)
{
    int ticks = 0;
    ui::FormTimer* self = nullptr;
    ui::FormTimer timer(10, [&] {
        ++ticks;
        self->setEnabled(false);
    });
    self = &timer;
    timer.setEnabled(true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return ticks == 1; }));
    EXPECT_FALSE(timer.isEnabled());
}

TEST(FormTimer, FireRunsTheHandlerWithoutTheTimer)
{
    int ticks = 0;
    ui::FormTimer timer(4000, [&] { ++ticks; });
    timer.fire();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.isEnabled());
}

} // namespace
