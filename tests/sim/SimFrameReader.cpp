/*
 * Collects the bytes of an open frame in a buffer and hands them over when the end byte arrives.
 */
#include "tests/sim/SimFrameReader.h"

namespace sim {

bool SimFrameReader::Push(std::uint8_t byte)
{
    if (byte == 0xFE) {
        buffer_.assign(1, byte);
        return false;
    }
    if (buffer_.empty())
        return false;
    if (byte == 0xFD) {
        frame_.swap(buffer_);
        buffer_.clear();
        return true;
    }
    // Tested after 0xFD, so 521 bytes followed by 0xFD still pass; a 522nd byte drops the frame.
    if (buffer_.size() == kMaxFrame) {
        buffer_.clear();
        ++dropped_;
        return false;
    }
    buffer_.push_back(byte);
    return false;
}

} // namespace sim
