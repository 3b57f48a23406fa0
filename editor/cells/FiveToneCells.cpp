/*
 * Serves the cells of one 5-tone record, whose fields the value editors change in place. A cell id
 * is first looked up in a table of plain list fields. If it has no row there, a switch picks the
 * code, Abc or digit editor. Results from that switch go through one helper, which stores the
 * record only after a change and passes the editor's answer on to the sheet.
 */
#include "editor/cells/FiveToneCells.h"

#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/datCh.h"
#include "editor/document/KlonraContext.h"
#include "editor/cells/ImageListCell.h"
#include "editor/cells/RecordListCell.h"
#include "editor/values/AbcCodeEditor.h"
#include "editor/values/BitFieldEditor.h"
#include "editor/values/EditResult.h"
#include "editor/values/FiveToneEditor.h"

#include <array>
#include <cstdint>

namespace klonra {

namespace {

// FindCellRow takes the first row with a matching id, and Run consults this table before its
// switch, so an id listed here never reaches a case below.
const RecordListCell kFiveToneLists[] = {
    {CL_5TRx_IdDec, &datCh::idDec, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_5TRx_EmerCancel, &datCh::emerCancel, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_5TRx_Exo, &datCh::exo, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_5TRx_Bell, &datCh::bell, "GI_Sheet_Sel_RxC_Bell"},
    {CL_5TRx_Beep, &datCh::beep, "GI_Sheet_Sel_RxC_Beep"},
    {CL_5TRx_AutoTx, &datCh::autoTx, "GI_Sheet_Sel_Misc_OnOff2", true},
    {CL_5TRx_Aud, &datCh::aud, "GI_Sheet_Sel_RxC_Aud"},
    {CL_5TRx_Stun, &datCh::stun, "GI_Sheet_Sel_RxC_Stun"},
    {CL_5TRx_Scan, &datCh::scan5, "GI_Sheet_Sel_RxC_Scan"},
    {CL_5TTx_Update, &datCh::update, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_5TTx_AbcDec, &datCh::abcDec, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_5TTx_AbcAud, &datCh::abcAud, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_5TTx_Sel, &datCh::sel, "GI_Sheet_Sel_Misc_OnOff2"},
};

constexpr const char* kNoValue = "----";

// The editor call is an argument, so it has finished and the record already holds the new value
// when Store runs. An unchanged result stores nothing but still delivers its answer.
void Apply(const EditResult& result, datCh& record, MchCells::Outcome& outcome)
{
    if (result.changed)
        record.Store();
    outcome.answer = result.answer;
}

// The code's '*' stands for the group tone (image byte 333, which the record reads).
EditResult Code(cmcCellCapsule& capsule, datCh& record, std::uint8_t* marks)
{
    // A null marks pointer means the code has no byte for group digits, as with the transmit
    // codes.
    return FiveToneEditor::Edit(capsule, record.codes, marks, record.byte333);
}

} // namespace

// True means the id belongs here, not that anything changed.
bool FiveToneCells::Run(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    const int cellId = capsule.cell->cellId;
    if (const RecordListCell* row = FindCellRow(kFiveToneLists, cellId)) {
        outcome.answer = EditRecordListCell(context.ValueHost(), capsule, record, *row).answer;
        return true;
    }
    // Row 0 of the receive code and Abc columns shows the placeholder and runs no editor, so
    // outcome keeps what the caller put in it.
    const bool indexZero = capsule.cell->index == 0;
    switch (cellId) {
    case CL_5TRx_RxCode:
        // Byte 12 of a receive code marks its group digits.
        if (indexZero)
            capsule.outputText = kNoValue;
        else
            Apply(Code(capsule, record, &record.rxByte12), record, outcome);
        return true;
    case CL_5TRx_Abc:
        if (indexZero)
            capsule.outputText = kNoValue;
        else
            Apply(AbcCodeEditor::Edit(context.ValueHost(), capsule, record.abc), record, outcome);
        return true;
    case CL_5TTx_TxCode:
        Apply(Code(capsule, record, nullptr), record, outcome);
        return true;
    case CL_5TTx_InputDigit:
        Apply(BitFieldEditor::Edit(context.ValueHost(), capsule, record.inputDigit, 1, 7, 0), record, outcome);
        return true;
    case CL_Select_TX_Code: {
        // Shown only: the code is edited on a copy that is never stored, and no editor opens.
        std::array<std::uint8_t, 4> copy = record.codes;
        FiveToneEditor::Edit(capsule, copy, nullptr, record.byte333);
        // The editor's own result is dropped, so the answer is the same whatever key or click came
        // in.
        outcome.answer = CellAnswer::kDone;
        return true;
    }
    default:
        return false;
    }
}

} // namespace klonra
