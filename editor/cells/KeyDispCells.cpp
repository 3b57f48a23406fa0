/*
 * Edits key, display and set-mode settings directly in the working image. Run tries three tables
 * in turn, for list fields, programmable keys and user set-mode items, and then a switch for the
 * cells that need their own handling. The editors get references, pointers or spans into the
 * image, so there is no record to load before or store after. Several cells share a byte, so a
 * write must leave its neighbours' bits alone.
 */
#include "editor/cells/KeyDispCells.h"
#include "editor/cells/ImageListCell.h"

#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/ImageSpan.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/values/BitEditor.h"
#include "editor/values/EditResult.h"
#include "editor/values/IntegerEditor.h"
#include "editor/values/KeyAssignmentEditor.h"
#include "editor/values/ListEditor.h"

#include <algorithm>
#include <iterator>

namespace klonra {

namespace {

// The bits of mask at shift in one image byte, shown and chosen through one list.
const ImageListCell kListCells[] = {
    {CL_KDisp_Key_SmTr_LeftUp, 383, 0, 0xFF, "GI_Sheet_Sel_KDisp_Key_SmTr"},
    {CL_KDisp_Key_SmTr_LeftDn, 384, 0, 0xFF, "GI_Sheet_Sel_KDisp_Key_SmTr"},
    {CL_KDisp_Key_SmTr_P0, 385, 0, 0xFF, "GI_Sheet_Sel_KDisp_Key_SmTr"},
    {CL_KDisp_Key_SmTr_P1, 386, 0, 0xFF, "GI_Sheet_Sel_KDisp_Key_SmTr"},
    {CL_KDisp_Key_SmTr_P2, 387, 0, 0xFF, "GI_Sheet_Sel_KDisp_Key_SmTr"},
    {CL_KDisp_Key_SmTr_P3, 388, 0, 0xFF, "GI_Sheet_Sel_KDisp_Key_SmTr"},
    {CL_KDisp_HangAct_Moni, 343, 7, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_KDisp_HangAct_Scan, 343, 5, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_KDisp_HangAct_PrioA, 343, 6, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_KDisp_RfPoSel, 341, 2, 1, "GI_Sheet_Sel_KDisp_RfPwr"},
    {CL_KDisp_MrCode, 337, 0, 3, "GI_Sheet_Sel_MrCode"},
    {CL_KDisp_SmaKey, 338, 6, 1, "GI_Sheet_Sel_KDisp_SmaKey"},
    {CL_SetM_Backlight, 286, 0, 3, "GI_Sheet_Sel_SetM_Backlight"},
    {CL_SetM_BeepOn, 273, 7, 1, "GI_Sheet_Sel_Misc_OnOff"},
    // Bit 3 is the high bit of the filter's value and bit 2 its low bit.
    {CL_SetM_AudioFilt, 286, 2, 3, "GI_Sheet_Sel_SetM_AudioFilt"},
    {CL_SetM_MicGain, 276, 0, 0xFF, "GI_Sheet_Sel_SetM_MicGain"},
};

// The programmable keys whose functions carry a High/Low option, on the model's key list.
const struct {
    // FindCellRow reads this member by name, so a row type without it would not compile.
    int cellId;
    int address;
} kOptionKeys[] = {
    {CL_KDisp_Key_Conv_LeftUp, 376}, {CL_KDisp_Key_Conv_LeftDn, 377}, {CL_KDisp_Key_Conv_P0, 378},
    {CL_KDisp_Key_Conv_P1, 379},     {CL_KDisp_Key_Conv_P2, 380},     {CL_KDisp_Key_Conv_P3, 381},
};
// All six keys in the table share this one byte for their options, while each has its own byte for
// the function.
constexpr int kKeyOptionByte = 342;

// The items of the user's set mode, enabled by bits counted from bit 7 of the first byte.
const struct {
    int cellId;
    // Number 0 is mask 0x80 of the enable byte and number 3 is mask 0x10.
    int bitNumber;
} kUserSetCells[] = {
    {CL_USetM_Backlight, 0},
    {CL_USetM_BeepOn, 1},
    {CL_USetM_SqlLev, 2},
    {CL_USetM_AfMinLev, 3},
};
constexpr int kUserSetEnableByte = 320;

// The beep on/off cell in the list table uses bit 7 of this same byte.
constexpr int kBeepLevelByte = 273;
constexpr int kOpeningTextAt = 5949;
constexpr int kOpeningTextLength = 8;

// The address must lie inside the image, as no check is made here. The result is a reference, so
// an editor that receives it writes straight into the image.
std::uint8_t& Byte(ImageSpan image, int address)
{
    return image[static_cast<std::size_t>(address)];
}

// Without a matching row this returns false and leaves answer untouched, so Run can go on to its
// other tables.
bool ListFieldCell(KlonraContext& context, cmcCellCapsule& capsule, ImageSpan image, CellAnswer& answer)
{
    const ImageListCell* row = FindCellRow(kListCells, capsule.cell->cellId);
    if (row == nullptr)
        return false;
    answer = EditImageListCell(context.ValueHost(), capsule, image, *row).answer;
    return true;
}

// The beep level: bits 0-3 plus 100 for bit 6, so the list's items are 0..15 and 100..115.
void BeepLevel(KlonraContext& context, cmcCellCapsule& capsule, ImageSpan image, CellAnswer& answer)
{
    std::uint8_t& byte = Byte(image, kBeepLevelByte);
    // Byte 0xC5 gives 5 + 100 = 105; its bit 7 plays no part in the level.
    int value = (byte & 0x0F) + 100 * (byte >> 6 & 1);
    const EditResult result = ListEditor::Edit(context.ValueHost(), capsule, value, "GI_Sheet_Sel_SetM_BeepLev");
    if (result.changed) {
        // Undoes the sum above: 103 splits into high 1 and low 3. The remainders keep a
        // non-negative value within one bit and four bits, so it cannot spill into other bits.
        const int high = value / 100 % 2;
        const int low = value % 100 % 16;
        // Mask 0x4F clears just bit 6 and bits 0-3, so bits 4, 5 and 7 survive. With level 103,
        // byte 0x80 becomes 0xC3 and the beep stays switched on.
        byte = static_cast<std::uint8_t>((byte & ~0x4F) | high << 6 | low);
    }
    answer = result.answer;
}

} // namespace

// True says that the id was recognised, even if nothing was changed.
bool KeyDispCells::Run(KlonraContext& context, cmcCellCapsule& capsule, CellAnswer& answer)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    if (ListFieldCell(context, capsule, image, answer))
        return true;
    const int cellId = capsule.cell->cellId;
    if (const auto* key = FindCellRow(kOptionKeys, cellId)) {
        // The editor gets both the key's own byte and the shared option byte, since a choice can
        // involve the High/Low option. The key list depends on the workspace's model type.
        answer = KeyAssignmentEditor::Edit(context.ValueHost(), capsule, Byte(image, key->address),
                                           Byte(image, kKeyOptionByte),
                                           KeyAssignmentEditor::ModelList(context.Workspace().ModelType()))
                     .answer;
        return true;
    }
    if (const auto* item = FindCellRow(kUserSetCells, cellId)) {
        // The span starts at the enable byte, so the row's bit number counts from there and not
        // from the start of the image.
        answer =
            BitEditor::Edit(context.ValueHost(), capsule, image.subspan(kUserSetEnableByte), item->bitNumber).answer;
        return true;
    }
    switch (cellId) {
    case CL_SetM_BeepLev:
        BeepLevel(context, capsule, image, answer);
        return true;
    case CL_SetM_SqlLev:
        // The bounds are the full range of a byte, so they exclude no stored value.
        answer = IntegerEditor::EditByte(capsule, Byte(image, 274), 0, 255).answer;
        return true;
    case CL_SetM_AFMinLev:
        answer = IntegerEditor::EditByte(capsule, Byte(image, 275), 0, 255).answer;
        return true;
    case CL_KDisp_OpeningText: {
        bool handled = false;
        // The return value is not needed: the text pointer leads into the image itself, so no
        // Store has to follow.
        SegTextCells::DisplayText(context.ValueHost(), capsule, &Byte(image, kOpeningTextAt), kOpeningTextLength,
                                  segtext::UserGlyphTable(image.data()), false, handled);
        // When the text editor does not report the input as handled, answer keeps the caller's
        // value.
        if (handled)
            answer = CellAnswer::kPopupOpened;
        return true;
    }
    default:
        return false;
    }
}

} // namespace klonra
