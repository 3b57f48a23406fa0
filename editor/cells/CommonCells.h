#pragma once
#include "editor/cells/MchCells.h"

namespace klonra {

class cmcCellCapsule;
struct KlonraContext;

// The cells of the common, extended and maker settings: each edits bytes or bits of the
// working image at a fixed place.
class CommonCells {
public:
    // False when the cell id is none of these cells.
    static bool Run(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome);
};

} // namespace klonra
