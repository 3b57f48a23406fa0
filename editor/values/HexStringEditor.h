#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <span>

namespace klonra {

class cmcCellCapsule;

// A string of n hexadecimal digits held as nibbles, two to a byte, high nibble first (a user
// password, for one).
class HexStringEditor {
public:
    // Typed digits (and letters A..F when allowed) are padded with leading zeros to n digits
    // and cut to n. Space and Backspace act as Enter; Enter or a digit opens the in-place editor.
    static EditResult Edit(cmcCellCapsule& capsule, std::span<std::uint8_t> bytes, int digitCount, bool lettersAllowed);
};

} // namespace klonra
