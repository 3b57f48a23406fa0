/*
 * Counts down a time-out and turns itself off at the first poll that finds it expired.
 */
#include "core/cmcTick.h"

#include "platform/Clock.h"

namespace klonra {

void cmcTick::Start(std::uint32_t ms)
{
    timeout_ = ms;
    start_ = platform::GetTickCount();
    active_ = true;
}

std::uint32_t cmcTick::Remaining()
{
    if (!active_)
        return 0;
    // Unsigned subtraction survives the wrap: start 0xFFFFFFF0 and now 0x10 give 32.
    const std::uint32_t elapsed = platform::GetTickCount() - start_;
    if (elapsed < timeout_)
        return timeout_ - elapsed;
    active_ = false;
    return 0;
}

} // namespace klonra
