#pragma once
#include "core/ImageSpan.h"
#include "editor/values/EditResult.h"

#include <algorithm>
#include <iterator>

namespace klonra {

class ValueEditorHost;
class cmcCellCapsule;

// A cell that shows some bits of one image byte through one selection list: the bits of mask
// at shift of the byte at address.
struct ImageListCell {
    int cellId;
    int address;
    int shift;
    int mask;
    const char* list;
};

// Runs the list editor on the cell's bits; a changed choice goes into those bits alone.
EditResult EditImageListCell(ValueEditorHost& host, cmcCellCapsule& capsule, ImageSpan image,
                             const ImageListCell& cell);

// The row of a cell table (rows with a cellId) for the cell id, or none.
template <typename Row, std::size_t N>
const Row* FindCellRow(const Row (&rows)[N], int cellId)
{
    const auto row =
        std::find_if(std::begin(rows), std::end(rows), [cellId](const Row& r) { return r.cellId == cellId; });
    return row == std::end(rows) ? nullptr : row;
}

} // namespace klonra
