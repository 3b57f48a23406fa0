#pragma once
#include <cstdint>

namespace adj {

// The steps of the adjust cycle, in the order the cycle takes them. Connect leads from the idle
// step through the image read into the round (3 to 19), which repeats until a reset; the
// parameter text is a step of its own that returns to the end of the round.
enum class AdjustStep : std::uint8_t {
    kIdle = 0,       // not connected: waits for Connect
    kConnect = 1,    // Connect pressed: the read starts on the next step
    kReadImage = 2,  // identify, switch speed, read the image (the progress bar runs)
    kTakeReload = 3, // the round begins: takes the Reload request for this round
    kReadVin = 4,    // the A/D converters, read on Reload
    kReadTemps = 5,
    kReadSd = 6,
    kReadLvin = 7,
    kReadBpfT1 = 8, // the D/A converters, read on Reload
    kReadT2Pow = 9,
    kReadRef = 10,
    kReadModBal = 11,
    kReadDev = 12,
    kReadCtcss = 13,
    kReadSqlLev = 14,
    kReadAgc = 15,
    kSendChanged = 16,    // the changed items go out as adjust commands
    kEnterActions = 17,   // the first item marked by Enter runs its Enter event
    kEnterProcedure = 18, // the running Enter procedure takes one step
    kRoundEnd = 19,       // back to the round's start, or on to the parameter text
    kDispPara = 20,       // shows the parameter text until Disp para is pressed again
};

} // namespace adj
