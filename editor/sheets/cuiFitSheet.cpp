/*
 * Runs the cells through the sheet's behaviour once they are laid out and fits the layout to the
 * text each returns; a sheet without a behaviour keeps its sizes.
 */
#include "editor/sheets/cuiFitSheet.h"

#include "core/CellIdNames.h"

namespace klonra {

void cuiFitSheet::OnCellsLaidOut()
{
    if (!HasBehaviour())
        return;
    SheetLayout& layout = Layout();
    cmcCellCapsule capsule;
    for (int r = 0; r < layout.RowCount(); ++r) {
        for (int c = 0; c < layout.ColCount(); ++c) {
            cmcCellObj& cell = layout.CellAt(c, r);
            // A "+" cell shows its owner's text, measured with the owner.
            if (cell.cellId == CL_NoCellId || cell.HasLayoutFlag(cmcCellObj::kFlagPlus))
                continue;
            // One capsule serves the whole loop, so context, cell and printing flag are set again
            // after each reset.
            capsule.Reset();
            capsule.context = Opener();
            capsule.cell = &cell;
            if (layout.Printing())
                capsule.flags = static_cast<std::uint8_t>(capsule.flags | cmcCellCapsule::kPrinting);
            Evaluate(capsule);
            layout.FitToText(c, r, capsule.outputText, true, true);
        }
    }
}

} // namespace klonra
