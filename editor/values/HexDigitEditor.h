#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>

namespace klonra {

class cmcCellCapsule;

// One hexadecimal digit 0..15 (or 0..14 when F is not allowed).
class HexDigitEditor {
public:
    // The first typed character sets the digit when it is one; any typed text counts as a
    // change. A value above 15 shows nothing; the selection is one character. Space and
    // Backspace act as Enter; Enter or a digit opens the in-place editor.
    static EditResult Edit(cmcCellCapsule& capsule, std::uint8_t& value, bool fAllowed);
};

} // namespace klonra
