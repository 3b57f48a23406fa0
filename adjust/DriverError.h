#pragma once
#include <cstdint>

namespace adj {

// How the frame driver's last exchange failed. The numbers are the driver's error codes; there
// is no code 1.
enum class DriverError : std::uint8_t {
    kNone = 0,
    kNoAnswer = 2,     // no answer within the wait, after the resends allowed
    kIllegalData = 3,  // an answer frame failed its check
    kDataCounter = 4,  // the end frame counts other than the good data frames received
    kDataOverflow = 5, // a data frame does not fit in the image
};

} // namespace adj
