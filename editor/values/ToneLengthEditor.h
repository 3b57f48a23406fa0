#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>

namespace klonra {

class cmcCellCapsule;

// A tone length held in a byte of 10.9375 ms steps and edited in thousandths of a second
// (10..2789), so the byte 255 shows 2.789 and the byte 1 shows 0.011.
class ToneLengthEditor {
public:
    // Typed digits, '.' and '-' (5 characters) give seconds. Space and Backspace add or take
    // 11 ms, wrapping between 10 and 2789. '.' opens the in-place editor with the caret behind
    // the decimal point, a digit or '-' with that character, Enter with the value.
    static EditResult Edit(cmcCellCapsule& capsule, std::uint8_t& value);

    static int Milliseconds(std::uint8_t value);
    static std::uint8_t ByteOf(int milliseconds);
};

} // namespace klonra
