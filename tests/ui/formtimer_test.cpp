#include "ui/formtimer.h"

#include "tests/support/testsupport.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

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
    // A reference of the same interval, started just after the timer: due timers tick in the order
    // of their due times, so the timer ticks first unless turning it on again restarted it, however
    // late a busy machine delivers them. No event is processed before the second turn-on, so the
    // timer cannot have ticked before it.
    std::string order;
    ui::FormTimer timer(100, [&] { order += 't'; });
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    reference.setSingleShot(true);
    QObject::connect(&reference, &QTimer::timeout, [&] { order += 'r'; });
    timer.setEnabled(true);
    reference.start(100);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2) {
        // A restart now would fall due after the reference.
    }
    timer.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return order.find('r') != std::string::npos; }, 30000));
    EXPECT_EQ(order.front(), 't') << order;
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
