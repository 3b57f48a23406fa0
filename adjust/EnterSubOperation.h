#pragma once
#include <cstdint>

namespace adj {

// Where the running Enter procedure stands: TXF calibration (two passes), the S-meter levels
// (S3, then S1) and the band-pass sweep (one row after the other).
enum class EnterSubOperation : std::uint8_t {
    kNone = 0,
    kTxfStart = 1,      // a pass begins
    kTxfFirstValue = 2, // the setting the pass starts from, by the temperature area
    kTxfWatch = 3,      // follows the setting, the area and Enter
    kTxfSendBytes = 4,  // the table bytes that changed, one per step
    kTxfPassEnd = 5,    // after Enter: the second pass, or the end
    kLevelStart = 6,    // a level begins
    kLevelRead = 7,     // reads LVIN; stores it once Enter has captured it
    kLevelEnd = 8,      // after the store: the S1 level, or the end
    kSweepStart = 9,
    kSweepClear = 10,   // the rows to sweep start from 0
    kSweepNextRow = 11, // reads the reference SD and picks the next row to sweep
    kSweepRow = 12,     // sweeps the row: send, read LVIN, evaluate, until its end
    kSweepEnd = 13,
};

} // namespace adj
