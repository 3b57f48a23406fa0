#pragma once
#include "tests/sim/SimLink.h"

#include <cstdint>

namespace sim {

// Behaviour of a simulated device on a SimPty. The calls come from the pty's I/O thread; an
// implementation that is also used from other threads guards its own state.
class SimDevice {
public:
    virtual ~SimDevice() = default;

    // Baud rate the device's line runs at now: the speed it understands and talks at.
    virtual int LineBaud() const = 0;
    // One byte the device heard (with speed emulation on, only bytes sent at LineBaud()).
    // Answers go out through `link`.
    virtual void OnByte(std::uint8_t byte, SimLink& link) = 0;
    // Everything the device sent from OnByte() has left the line, or was dropped because the
    // program closed its port. A device whose line changes speed after it spoke does so here,
    // as a UART can only once its transmitter is empty.
    virtual void OnOutputDone() {}
    // Called every few milliseconds while the program has its port open, for a device that
    // speaks unprompted.
    virtual void OnIdle(SimLink& /*link*/) {}
};

} // namespace sim
