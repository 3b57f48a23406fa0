/*
 * Exercises two timing helpers: a task that runs a callback at an interval, and a countdown read
 * from a tick clock. The early tests use real timers and wait for events to arrive. The later ones
 * run on the fake platform, where a tick comes from FireAll and time moves by Set or Advance, so
 * counts and remaining times can be checked exactly.
 */
#include "core/cmcTask.h"
#include "core/cmcTick.h"

#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace klonra;

namespace {

TEST(cmcTask, IntervalsAndTheStoppedFlag)
{
    cmcTask task;
    EXPECT_TRUE(task.IsStopped());
    EXPECT_EQ(task.Interval(), -1);
    EXPECT_EQ(task.SetInterval(0), 0); // runs at 1 ms
    EXPECT_EQ(task.Interval(), 0);
    EXPECT_EQ(task.SetInterval(50), 0);
    // A negative interval is answered with 1 instead of 0 and leaves the task stopped.
    EXPECT_EQ(task.SetInterval(-5), 1);
    EXPECT_TRUE(task.IsStopped());
}

TEST(cmcTask, RunsItsCallbackWithItsDataOnAQtTimer)
{
    cmcTask task;
    int data = 0;
    int runs = 0;
    cmcTask* seen = nullptr;
    task.SetCallback(
        [&](void* d, cmcTask* t) {
            ++*static_cast<int*>(d);
            ++runs;
            seen = t;
        },
        &data);
    task.SetInterval(1);
    // Three runs show that the timer repeats instead of firing once.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return runs >= 3; }));
    // Compared with runs, not with 3, because further ticks may arrive before the wait ends.
    EXPECT_EQ(data, runs);
    EXPECT_EQ(seen, &task);
}

TEST(cmcTask, CanBeDestroyedFromItsOwnCallback)
{
    auto task = std::make_unique<cmcTask>();
    bool ran = false;
    task->SetCallback(
        [&](void*, cmcTask*) {
            // Set before the reset: the closure may go away with the task, so nothing captured is
            // used afterwards.
            ran = true;
            task.reset();
        },
        nullptr);
    task->SetInterval(1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ran; }));
    EXPECT_EQ(task, nullptr);
    testsupport::FlushEvents(); // the timer's deferred deletion runs without touching the task
}

using cmcTaskOnFakesTest = testsupport::FakePlatformTest;

TEST_F(cmcTaskOnFakesTest, RunsOnManualTimers)
{
    platform::ManualTimerFactory& timers = fakes_.timers;
    cmcTask task;
    int runs = 0;
    task.SetCallback([&](void*, cmcTask*) { ++runs; }, nullptr);
    timers.FireAll();
    EXPECT_EQ(runs, 0); // not started
    // Setting the interval is what starts the task; a callback alone does not.
    task.SetInterval(10);
    timers.FireAll();
    timers.FireAll();
    EXPECT_EQ(runs, 2);
    task.SetCallback(nullptr, nullptr);
    timers.FireAll();
    EXPECT_EQ(runs, 2); // no callback: the tick is skipped

    // A callback is put back so that the unchanged count below is due to Stop and not to a missing
    // callback.
    task.SetCallback([&](void*, cmcTask*) { ++runs; }, nullptr);
    task.Stop();
    timers.FireAll();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(task.IsStopped());
    EXPECT_EQ(timers.ActiveCount(), 0) << "stopped, the timer ticks no more";
}

TEST_F(cmcTaskOnFakesTest, ATickWhileTheCallbackRunsIsSkipped)
{
    // The callback pumps messages, as a modal box does, and a tick arrives meanwhile: the
    // callback is not entered again, and the tick is dropped rather than kept for later.
    platform::ManualTimerFactory& timers = fakes_.timers;
    cmcTask task;
    int depth = 0;
    int maxDepth = 0;
    int runs = 0;
    task.SetCallback(
        [&](void*, cmcTask*) {
            ++runs;
            maxDepth = std::max(maxDepth, ++depth);
            // Limited to the first run, so that a broken guard would show as runs 2 and maxDepth 2
            // instead of recursing without end.
            if (runs == 1)
                timers.FireAll();
            --depth;
        },
        nullptr);
    task.SetInterval(1);
    timers.FireAll();
    EXPECT_EQ(runs, 1);
    // Two more ticks bring runs from 1 to 3, which shows that the guard is released once the
    // callback returns.
    timers.FireAll();
    timers.FireAll();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(maxDepth, 1);
}

using cmcTickTest = testsupport::FakePlatformTest;

TEST_F(cmcTickTest, CountsDownThenStaysExpired)
{
    // From 0xFFFFFF00 the counter wraps after 256 ticks. Advancing by 400 leaves it at 144, and
    // the remaining 600 comes out right only with arithmetic modulo 2^32.
    for (std::uint32_t start : {1000u, 0xFFFFFF00u}) { // the second wraps the tick counter
        SCOPED_TRACE(start);
        fakes_.clock.Set(start);
        cmcTick tick;
        EXPECT_EQ(tick.Remaining(), 0u); // never started
        tick.Start(1000);
        EXPECT_EQ(tick.Remaining(), 1000u);
        fakes_.clock.Advance(400);
        EXPECT_EQ(tick.Remaining(), 600u);
        fakes_.clock.Advance(599);
        EXPECT_EQ(tick.Remaining(), 1u);
        EXPECT_TRUE(tick.IsActive());
        fakes_.clock.Advance(1);
        EXPECT_EQ(tick.Remaining(), 0u);
        EXPECT_FALSE(tick.IsActive());
        // Worked out from the start time alone, this would give 1000 again; expiry has to be
        // remembered until the next Start.
        fakes_.clock.Set(start); // even when the clock comes round again
        EXPECT_EQ(tick.Remaining(), 0u);
        tick.Start(5);
        EXPECT_EQ(tick.Remaining(), 5u);
    }
}

} // namespace
