#pragma once
#include "editor/cells/MchCells.h"

namespace klonra {

class cmcCellCapsule;
class datCh;
struct KlonraContext;

// The cells of the signalling sheets (DTMF, scan lists, user tones, 2-tone and 5-tone codes):
// fields of the record the frame loaded for the cell's category, and the image bytes the
// sheets share.
class SignalCells {
public:
    // False when the cell id is none of these cells.
    static bool Run(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome);
};

} // namespace klonra
