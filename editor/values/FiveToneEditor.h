#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <span>

namespace klonra {

class cmcCellCapsule;

// A 5-tone code of up to 7 digits: 8 nibbles in 4 bytes, high nibble first, ended by the
// nibble 15; 0..9 show as digits, 10..14 as A..E. With group marks a fifth byte marks digits
// (bit 7 the first digit); a marked digit shows as "+". A digit equal to the repeat digit
// shows as "*".
class FiveToneEditor {
public:
    // Typed digits, A..E, '+' (a marked 0, only with marks) and '*' or 'G' (the repeat
    // digit), up to 7 of them (F dropped), fill the code, then 15 up to the 8th nibble; a
    // typed text that is not empty changes the code. Space and Backspace act as Enter; Enter,
    // a hex digit, '*', 'G', '#' or '+' opens the in-place editor. marks is null without
    // group marks.
    static EditResult Edit(cmcCellCapsule& capsule, std::span<std::uint8_t, 4> code, std::uint8_t* marks,
                           int repeatDigit);
};

} // namespace klonra
