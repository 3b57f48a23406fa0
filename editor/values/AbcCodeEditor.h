#pragma once
#include "editor/values/EditResult.h"

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// An Abc code 0..32: the values 1..32 are codes (from the list "GI_Sheet_Sel_RxC_AbcCode",
// list cell Flex1), the others items of the list "GI_Sheet_Sel_RxC_AbcSel" (Flex0), whose
// item 1 opens the code list.
class AbcCodeEditor {
public:
    // Typed digits give the value held within 0..32 (a text beginning with "of" counts as 0).
    // Space and Backspace step through the items, past item 1. A digit, '.', 'o' or 'O' opens
    // the in-place editor, Enter the item list. A code shows as its number.
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, int& value);
};

} // namespace klonra
