#pragma once
#include "core/cmcCellCapsule.h"

#include <cstdint>

namespace klonra {

class cmcCellCapsule;
class datCh;
struct BankInfo;
struct KlonraContext;

// The cells of the memory-channel sheets (the fields of a channel record) and of the bank
// layout (the bank table), run by the cell behaviour once its frame has loaded the cell's
// record and settled empty channels and rows outside the bank.
class MchCells {
public:
    // What a run hands back to the frame: the answer for the sheet and the repaint bits the
    // cell adds to the mask.
    struct Outcome {
        CellAnswer answer = CellAnswer::kDone;
        int mask = 0;
    };

    // While a sheet draws the cell: a setting that the radio ignores in the present state
    // shows its text in grey.
    static void GreyWhenIdle(cmcCellCapsule& capsule, bool idle);

    // False when the cell id is none of these cells.
    static bool Run(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, const BankInfo& bank,
                    bool outsideBank, Outcome& outcome);
};

} // namespace klonra
