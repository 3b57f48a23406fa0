#include "editor/sheets/cuiFitSheet.h"

#include "core/CellIdNames.h"
#include "core/TextRoutines.h"
#include "platform/widgets/QtCanvas.h"
#include "platform/widgets/QtFont.h"

#include <algorithm>

void cuiFitSheet::LayoutCells(const std::string& entry)
{
    cuiSheet::LayoutCells(entry);
    if (behaviour_ == nullptr)
        return;
    // The room the painting leaves around a cell's text, as for the sample texts.
    const int scale = printer_ != nullptr ? printScale_ : 1;
    cmcCellCapsule capsule;
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            cmcCellObj& cell = CellAt(c, r);
            // A "+" cell shows its owner's text, measured with the owner.
            if (cell.cellId == CL_NoCellId || cell.HasLayoutFlag(cmcCellObj::kFlagPlus))
                continue;
            capsule.Reset();
            capsule.context = context_.get();
            capsule.cell = &cell;
            if (printer_ != nullptr)
                capsule.flags = static_cast<std::uint8_t>(capsule.flags | cmcCellCapsule::kPrinting);
            behaviour_(behaviourData_, capsule, 0);
            const platform::Font& font = cell.font ? *cell.font : basicCell_.font ? *basicCell_.font : platform::Font();
            const platform::QtCanvas canvas(platform::ToQFont(font), printer_);
            int width = 0;
            int height = 0;
            MultiLineTextExtent(canvas, capsule.outputText, width, height);
            int& columnWidth = colWidths_[static_cast<std::size_t>(c)];
            int& rowHeight = rowHeights_[static_cast<std::size_t>(r)];
            columnWidth = std::max(columnWidth, width + 8 * scale);
            rowHeight = std::max(rowHeight, height + 2 * scale);
        }
    }
}
