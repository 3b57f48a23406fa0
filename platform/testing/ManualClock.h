#pragma once
#include "platform/Clock.h"

#include <cstdint>

namespace platform {

// A clock that moves only when a test advances it (or code under test sleeps on it).
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t TickCount() override { return now_; }
    void Sleep(std::uint32_t ms) override { now_ += ms; }
    void Advance(std::uint32_t ms) { now_ += ms; }
    void Set(std::uint32_t ms) { now_ = ms; }

private:
    std::uint32_t now_;
};

} // namespace platform
