#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <span>

namespace klonra {

class cmcCellCapsule;

// A DTMF digit string: nibbles packed two to a byte, high nibble first, with a digit count;
// 0..9 show as digits, 10..13 as A..D, 14 as '*' and 15 as '#'.
class DtmfDigitsEditor {
public:
    // Typed digits, letters A..F and '*' (E) and '#' (F), up to maxDigits of them, replace all
    // maxDigits nibbles (the rest cleared) and set the count. The count is held at maxDigits.
    // Space and Backspace act as Enter; Enter, a hex digit, '*' or '#' opens the in-place editor.
    static EditResult Edit(cmcCellCapsule& capsule, std::span<std::uint8_t> digits, std::uint8_t& count, int maxDigits);
};

} // namespace klonra
