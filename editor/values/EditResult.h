#pragma once
#include "core/cmcCellCapsule.h"

namespace klonra {

// What a value editor did: whether the value changed (the cell then stores it) and the answer
// the cell behaviour returns to the sheet.
struct EditResult {
    bool changed = false;
    CellAnswer answer = CellAnswer::kDone;
};

} // namespace klonra
