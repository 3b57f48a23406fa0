#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <span>

namespace klonra {

class cmcCellCapsule;

// A fixed-length text field of single-byte characters.
class TextEditor {
public:
    // Typed text, or text handed back by a dialog, fills the field (cut, or padded with
    // blanks). Bytes of the field outside 32..126 become blanks in the field itself; the text
    // shown ends at its last non-blank. Space and Backspace act as Enter; Enter or a
    // character 32..126 opens the in-place editor.
    static EditResult Edit(cmcCellCapsule& capsule, std::span<std::uint8_t> field);
};

} // namespace klonra
