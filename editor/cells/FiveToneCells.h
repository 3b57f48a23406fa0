#pragma once
#include "editor/cells/MchCells.h"

namespace klonra {

class cmcCellCapsule;
class datCh;
struct KlonraContext;

// The cells of the 5-tone receive codes (record kind 7) and transmit codes (kind 8): the
// codes, the Abc code, the input digits and the switches of the record the frame loaded.
// Their names and the image bytes of the 5-tone sheets are signalling cells.
class FiveToneCells {
public:
    // False when the cell id is none of these cells.
    static bool Run(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome);
};

} // namespace klonra
