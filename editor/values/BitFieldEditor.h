#pragma once
#include "editor/values/EditResult.h"

#include <string>

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// Numbered on/off digits first..last held as bits of a value, the first digit the most
// significant: with up to 8 digits bit 7 is the first digit (the spare low bits of the byte
// belong to others), with more the digits fill the low bits. Only the digits' own bits are
// ever changed.
class BitFieldEditor {
public:
    // The bit-field dialog hands its pattern back as picked input (decimal input text). A
    // digit key toggles its digit when it is one of first..last ('0' stands for digit 10,
    // else digit 0); Space sets all digits when none is set, else clears them; Backspace
    // inverts them; Enter opens the bit-field dialog with the pattern (digit first in bit 25).
    // Shows each digit's character when set and "_" when clear, on one line: the sheet
    // centres every line of a cell's text, and a second, empty one would push the digits up
    // out of the cell. The selection is the first character.
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, int& value, int first, int last,
                           int dialogMode);

    // The value's digit bits as the dialog's pattern, and back (other bits of the value kept).
    static int Pattern(int value, int first, int last);
    static int FromPattern(int value, int pattern, int first, int last);
};

} // namespace klonra
