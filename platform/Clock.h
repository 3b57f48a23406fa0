#pragma once
#include <cstdint>

namespace platform {

// Monotonic millisecond tick counter: never the time of day, wraps after 2^32 ms as the
// Windows tick count does, so callers compare differences, never absolute values.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t TickCount() = 0;
    // Waits the given time (a manual clock just moves on by it).
    virtual void Sleep(std::uint32_t ms) = 0;
};

// The real clock: milliseconds of std::chrono::steady_clock.
class SteadyClock final : public Clock {
public:
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;
};

// The clock of the process. SetClock(nullptr) returns to the steady clock; the clock set
// must outlive its use (tests set it in SetUp and reset it in TearDown).
Clock& CurrentClock();
void SetClock(Clock* clock);

// Milliseconds of the current clock.
std::uint32_t GetTickCount();

// Waits on the current clock.
void SleepMs(std::uint32_t ms);

} // namespace platform
