#pragma once
#include "adjust/profile/Common.h"

namespace adj {

// What the frame driver needs of the serial form: whether sending is possible, how full the
// 1024-byte output buffer is, and a way out for bytes.
class Qcl3Port {
public:
    static constexpr int kOutBufferSize = 1024;

    virtual ~Qcl3Port() = default;
    virtual bool comSendEnable() = 0;
    virtual int OutBufferCount() = 0;
    // False when the port cannot write the bytes: the device failed a write since the port
    // was opened (an unplugged cable, a radio whose line went away).
    virtual bool Output(const ByteString& bytes) = 0;
};

} // namespace adj
