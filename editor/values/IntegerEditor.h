#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>

namespace klonra {

class cmcCellCapsule;

// A whole number within low..high, typed or stepped by one.
class IntegerEditor {
public:
    // Typed text keeps digits, '.' and '-' (9 characters), is rounded half away from zero
    // and held within the bounds; it changes the value when it held a digit or '.'. Space
    // adds 1 and Backspace subtracts 1, past a bound to the other one, or, with noWrap,
    // stopping at it. A digit, '-' (when low is negative) or Enter opens the in-place editor.
    static EditResult Edit(cmcCellCapsule& capsule, int& value, int low, int high, bool noWrap = false);
    static EditResult EditByte(cmcCellCapsule& capsule, std::uint8_t& value, int low, int high, bool noWrap = false);
};

} // namespace klonra
