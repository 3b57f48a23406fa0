#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// Cuts frames out of the bytes a device hears, by the rules every station of the clone link
// uses:
//  - 0xFE restarts the frame with that one byte, so a preamble run leaves a single 0xFE;
//  - any other byte while no frame is open is dropped;
//  - 0xFD ends the frame;
//  - a frame longer than kMaxFrame bytes before its 0xFD is bad: it is dropped, and the bytes
//    up to the next 0xFE with it.
// A frame as handed out therefore reads FE <dst> <src> <cmd> <body...>, without the 0xFD.
class SimFrameReader {
public:
    static constexpr std::size_t kMaxFrame = 521;

    // Takes one byte; true when it completed a frame, which Frame() then holds until the next
    // call.
    bool Push(std::uint8_t byte);
    const std::vector<std::uint8_t>& Frame() const { return frame_; }

    // Bad frames dropped so far.
    int Dropped() const { return dropped_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> frame_;
    int dropped_ = 0;
};

} // namespace sim
