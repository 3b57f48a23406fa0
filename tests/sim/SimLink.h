#pragma once
#include <cstdint>
#include <span>

namespace sim {

// The line as a simulated device sees it: what it can do to the program on the other end.
class SimLink {
public:
    virtual ~SimLink() = default;

    // Queues bytes for the program; they leave in order, at the line speed when pacing is on.
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
    // Pulls the plug: the line goes away for good and the program's reads and writes fail.
    virtual void ClosePort() = 0;
};

} // namespace sim
