#pragma once
#include <cstdint>

namespace klonra {

// A millisecond time-out on the platform's tick counter, polled by its owner. The counter
// wraps every 2^32 ms; elapsed time is taken modulo 2^32, so a wrap changes nothing.
class cmcTick {
public:
    cmcTick() = default;

    // Time-out := ms from now; active.
    void Start(std::uint32_t ms);

    // Milliseconds left: 0 when inactive; 0 once the time-out has run out, and the tick is
    // then inactive until the next Start.
    std::uint32_t Remaining();

    bool IsActive() const { return active_; }

private:
    std::uint32_t timeout_ = 0;
    std::uint32_t start_ = 0;
    bool active_ = false;
};

} // namespace klonra
