#pragma once
#include "core/cmcBuff.h"

#include <cstdint>

namespace klonra {

// A list of digit values (one per byte, 0..15) that is written into the memory image as
// packed nibbles.
class cmcPackedBcd : public cmcBuff {
public:
    // Element i's low four bits go into nibble i of the destination (nibble 2k is the high
    // nibble of byte k, 2k+1 its low nibble); the other nibble of each byte is kept.
    // More digits than the destination's size bytes can hold is a fatal internal error:
    // nothing is ever written past the destination.
    void WriteTo(std::uint8_t* bytes, int size) const;
};

} // namespace klonra
