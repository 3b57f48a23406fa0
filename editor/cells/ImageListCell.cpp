/*
 * Shows and changes a few bits of one image byte through a selection list.
 */
#include "editor/cells/ImageListCell.h"

#include "editor/values/ListEditor.h"

namespace klonra {

EditResult EditImageListCell(ValueEditorHost& host, cmcCellCapsule& capsule, ImageSpan image, const ImageListCell& cell)
{
    // The shift binds before the mask: byte 0x20 with shift 5 and mask 1 gives 1.
    int value = GetImageByte(image, cell.address) >> cell.shift & cell.mask;
    const EditResult result = ListEditor::Edit(host, capsule, value, cell.list);
    if (result.changed)
        SetImageBits(image, cell.address, static_cast<std::uint8_t>(cell.mask << cell.shift),
                     static_cast<std::uint8_t>((value & cell.mask) << cell.shift));
    return result;
}

} // namespace klonra
