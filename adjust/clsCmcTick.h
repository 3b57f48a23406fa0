#pragma once
#include <cstdint>

namespace adj {

// A millisecond countdown on the platform's monotonic clock. It reads 0 once it has run out
// (and then stops) and when it was never started.
class clsCmcTick {
public:
    void set_counter(int ms);
    int counter();

private:
    std::uint32_t start_ = 0;
    int duration_ = 0;
    bool running_ = false;
};

} // namespace adj
