#pragma once
#include <cstdint>

namespace adj {

// Why the exchange sequencer ended a Connect on its own account; the port's and the frame
// driver's errors are their own. The numbers are the sequencer's error codes.
enum class SequenceError : std::uint8_t {
    kNone = 0,
    kWrongModel = 1,      // the model code of the radio's E1 reply is not the one this program adjusts
    kSubModelRefused = 2, // the adjust operations refuse the reply's sub-model code
    kNotCompatible = 3,   // byte 43 of the E1 reply is not 02
    kDriverFailed = 4,    // the driver failed a Connect step; its lastError tells how
};

} // namespace adj
