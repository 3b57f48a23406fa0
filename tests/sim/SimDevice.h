#pragma once
#include "tests/sim/SimLink.h"

#include <cstdint>

namespace sim {

// Behaviour of a simulated device on a SimPty. Both calls come from the pty's I/O thread; an
// implementation that is also used from other threads guards its own state.
class SimDevice {
public:
    virtual ~SimDevice() = default;

    // Baud rate the device's line runs at now: the speed it understands and talks at.
    virtual int LineBaud() const = 0;
    // One byte the device heard (with speed emulation on, only bytes sent at LineBaud()).
    // Answers go out through `link`.
    virtual void OnByte(std::uint8_t byte, SimLink& link) = 0;
};

} // namespace sim
