/*
 * Collects the bytes from 0xFE up to 0xFD in buffer_ and moves a finished frame to frame_, where
 * it stays until the next one ends.
 */
#include "core/cmcFrameReader.h"

#include "core/CloneFrames.h"

namespace klonra {

cmcFrameReader::cmcFrameReader(int maxLength) : maxLength_(maxLength) {}

void cmcFrameReader::Reset()
{
    buffer_.Clear();
    dropping_ = false;
}

cmcFrameReader::Event cmcFrameReader::Feed(std::uint8_t byte)
{
    if (byte == cloneframe::kPreamble) {
        buffer_.Clear();
        buffer_.AppendByte(byte);
        dropping_ = false;
        return Event::None;
    }
    if (dropping_ || buffer_.Length() == 0)
        return Event::None;
    if (byte == cloneframe::kEnd) {
        frame_ = std::move(buffer_);
        buffer_.Clear();
        return Event::Frame;
    }
    buffer_.AppendByte(byte);
    // The 0xFE at the head counts towards the limit: with a maximum of 4, it and three more bytes
    // fit.
    if (buffer_.Length() > maxLength_) {
        buffer_.Clear();
        dropping_ = true;
        return Event::Overlong;
    }
    return Event::None;
}

} // namespace klonra
