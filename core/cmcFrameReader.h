#pragma once
#include "core/cmcBuff.h"

#include <cstdint>

namespace klonra {

// Cuts frames out of the received byte stream: 0xFE starts a frame afresh (so a run of
// preamble bytes leaves one 0xFE at its head), other bytes outside a frame are dropped, and
// 0xFD ends it. A frame that grows past the longest allowed is reported once as overlong
// and dropped.
class cmcFrameReader {
public:
    enum class Event { None, Frame, Overlong };

    explicit cmcFrameReader(int maxLength);

    Event Feed(std::uint8_t byte);
    // The last complete frame, without its 0xFD; valid after Feed returned Frame.
    const cmcBuff& Frame() const { return frame_; }
    void Reset();

private:
    int maxLength_;
    cmcBuff buffer_;
    cmcBuff frame_;
    bool dropping_ = false; // inside an overlong frame: wait for the next 0xFE
};

} // namespace klonra
