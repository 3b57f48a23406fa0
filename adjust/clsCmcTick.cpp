#include "adjust/clsCmcTick.h"

#include "platform/Clock.h"

namespace adj {

void clsCmcTick::set_counter(int ms)
{
    start_ = platform::GetTickCount();
    duration_ = ms;
    running_ = true;
}

int clsCmcTick::counter()
{
    if (!running_)
        return 0;
    // The clock is monotonic, so the unsigned 32-bit difference stays right when the count
    // wraps or turns negative as a signed value: a wait that spans either still runs its full
    // time instead of ending early (a false "no answer", an adjust command sent too soon).
    const std::uint32_t elapsed = platform::GetTickCount() - start_;
    if (duration_ > 0 && elapsed < static_cast<std::uint32_t>(duration_))
        return duration_ - static_cast<int>(elapsed);
    running_ = false;
    return 0;
}

} // namespace adj
