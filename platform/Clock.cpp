/*
 * Routes the process's tick reads and sleeps through one slot that starts out on the steady clock,
 * so SetClock redirects both together.
 */
#include "platform/Clock.h"

#include "platform/ServiceSlot.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

SteadyClock g_steady;
constinit ServiceSlot<Clock> g_slot{g_steady};

} // namespace

std::uint32_t SteadyClock::TickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The narrowing cast makes the count wrap: 4294967296 ms reads as 0.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SteadyClock::Sleep(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SleepMs(std::uint32_t ms)
{
    g_slot.Get().Sleep(ms);
}

Clock& CurrentClock()
{
    return g_slot.Get();
}

void SetClock(Clock* clock)
{
    g_slot.Install(clock);
}

std::uint32_t GetTickCount()
{
    return g_slot.Get().TickCount();
}

} // namespace platform
