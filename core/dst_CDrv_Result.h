#pragma once
#include "core/cmcBuff.h"
#include "core/cmcEeprom.h"

#include <cstdint>

// The outcome of one clone operation.
struct dst_CDrv_Result {
    std::uint8_t kind = 0;   // 1 information, 2 read, 3 write
    std::uint8_t result = 2; // 2 until the operation sets its code (so an end without one reads 2)
    int value1 = 0;          // model code at the start; value 1 of an E1 reply
    int value2 = 0;          // extra code at the start; value 2 of an E1 reply
    cmcBuff infoData;        // the E1 bytes behind the two values
    cmcEeprom image;         // image-size bytes: what a read received, or what a write sends
    cmcBuff receivedMap;     // bit (a mod 8) of byte a / 8 set for each address a received
};
