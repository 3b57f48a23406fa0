#pragma once
#include "core/cmcBuff.h"
#include "core/cmcEeprom.h"

#include <cstdint>
#include <string>

namespace klonra {

// The outcome of one clone operation.
struct dst_CDrv_Result {
    // The values are shown to the user in messages; 1, 3, 12 and 13 are never set.
    enum Code : int {
        kOk = 0,
        kPort = 2,          // the port failed to open or to take the settings
        kEcho = 4,          // the line did not return what was sent
        kTimeOut = 5,       // no answer, no progress
        kBadFrame = 6,      // a malformed or unexpected frame
        kFrameCount = 7,    // the end frame counts other frames than arrived
        kBytesMissing = 8,  // requested bytes did not arrive
        kByteOutside = 9,   // a byte outside the image or the requested ranges
        kWriteRefused = 10, // the radio did not confirm the write
        kWrongRadio = 11,   // set by the caller: another model, or information of the wrong size
        kInfoByte35 = 14,   // set by the caller: information byte 35 is not 2
        kImageRefused = 15, // set by the caller: the received image is not one of ours
        kImageNewer = 16,   // set by the caller: the received image is newer than allowed
        kSerialWrite = 17,  // the port took fewer bytes than were written
    };

    std::uint8_t kind = 0; // 1 information, 2 read, 3 write
    Code result = kPort;   // kPort until the operation sets its code (so an end without one reads 2)
    int value1 = 0;        // model code at the start; value 1 of an E1 reply
    int value2 = 0;        // extra code at the start; value 2 of an E1 reply
    cmcBuff infoData;      // the E1 bytes behind the two values
    cmcEeprom image;       // image-size bytes: what a read received, or what a write sends
    cmcBuff receivedMap;   // bit (a mod 8) of byte a / 8 set for each address a received
    // Why the port failed (device path and system reason) with kPort or kSerialWrite; empty
    // otherwise.
    std::string portError;
};

} // namespace klonra
