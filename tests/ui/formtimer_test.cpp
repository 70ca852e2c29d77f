#include "ui/formtimer.h"

#include "tests/support/testsupport.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(FormTimer, StartsOffAndTicksOnceTurnedOn)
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
    const int stopped = ticks;
    QThread::msleep(60);
    testsupport::settle();
    EXPECT_EQ(ticks, stopped);
}

TEST(FormTimer, TurningOnARunningTimerDoesNotRestartIt)
{
    // Were it restarted, turning it on again every 20 ms would keep a 100 ms timer from ever
    // ticking.
    int ticks = 0;
    ui::FormTimer timer(100, [&] { ++ticks; });
    timer.setEnabled(true);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            QThread::msleep(20);
            timer.setEnabled(true);
            return ticks >= 2;
        },
        5000));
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
