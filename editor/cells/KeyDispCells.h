#pragma once
#include "core/cmcCellCapsule.h"

#include <cstdint>

namespace klonra {

class cmcCellCapsule;
struct KlonraContext;

// The cells of the key-assignment and display sheet and of the set-mode sheet: single bytes
// and bits of the working image, each through one value editor, with no record around them.
class KeyDispCells {
public:
    // False when the cell id is none of these cells; answer takes the editor's answer for the
    // sheet.
    static bool Run(KlonraContext& context, cmcCellCapsule& capsule, CellAnswer& answer);
};

} // namespace klonra
