/*
 * Shows and edits the cells of settings that lie at fixed places in the working image. Run first
 * greys a cell that another setting makes idle, then looks for it in the list, timer and number
 * tables, and at last in a switch for the cells that need their own conversion. Most handlers
 * follow one path: read the image into a local value, let a value editor work on it, store it back
 * if the editor reports a change, and pass the editor's answer on in the outcome. Clone comments
 * are stored on each run, and passwords are edited directly in the image.
 */
#include "editor/cells/CommonCells.h"
#include "editor/cells/ImageListCell.h"

#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/ImageSpan.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"
#include "core/cmcWorkspace.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/FixedPointEditor.h"
#include "editor/values/HexStringEditor.h"
#include "editor/values/IntegerEditor.h"
#include "editor/values/KeyAssignmentEditor.h"
#include "editor/values/ListEditor.h"
#include "editor/values/TextEditor.h"
#include "editor/values/TimerEditor.h"
#include "editor/values/ValueEditorHost.h"
#include "editor/values/ValueHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

namespace klonra {

namespace {

// The cells that show bits of one image byte through one selection list.
const ImageListCell kListCells[] = {
    {CL_Comm_PwrOnPassword, 341, 5, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_Comm_SetModeAccess, 339, 3, 1, "GI_Sheet_Sel_Comm_SetModeAccess"},
    {CL_Comm_Tot_ID_Out, 339, 5, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_Comm_Tot_Beep, 339, 4, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_Comm_Ctcss_ToneBurst, 338, 3, 1, "GI_Sheet_Sel_Comm_Ctcss_BurstType"},
    {CL_Comm_Ctcss_RxAfFilt, 338, 2, 1, "GI_Sheet_Sel_Comm_RxAfSw"},
    {CL_Comm_Scrm_Type, 309, 3, 1, "GI_Sheet_Sel_Comm_Scrm_Type"},
    {CL_Comm_Scrm_SyncCapture, 309, 6, 3, "GI_Sheet_Sel_Comm_Scrm_SyncCapture"},
    {CL_Comm_Scrm_GroupCode, 309, 0, 3, "GI_Sheet_Sel_Comm_Scrm_GroupCode"},
    {CL_Comm_Scrm_TStartTiming, 309, 4, 3, "GI_Sheet_Sel_Comm_Scrm_ToneStartTiming"},
    {CL_Comm_TRDataOut, 339, 2, 1, "GI_Sheet_Sel_Comm_SetModeAccess"},
    {CL_Exp_DtcsInv_Tx, 337, 7, 1, "GI_Sheet_Sel_Exp_DtcsInv"},
    {CL_Exp_DtcsInv_Rx, 337, 6, 1, "GI_Sheet_Sel_Exp_DtcsInv"},
    {CL_Exp_RxExo_On, 343, 3, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_Exp_ToneMuteExPtt, 343, 2, 1, "GI_Sheet_Sel_Misc_OnOff"},
    {CL_Exp_Select_ExPttFtsw, 343, 1, 1, "GI_Sheet_Sel_Exp_ExPttFtsw_Select"},
    {CL_Exp_ClShift, 340, 0, 3, "GI_Sheet_Sel_Exp_ClShift"},
    {CL_Maker_SqlDelay_Op, 11, 7, 1, "GI_Sheet_Sel_Misc_OnOff_I"},
    {CL_Maker_Dtcs_TxPolar, 11, 6, 1, "GI_Sheet_Sel_Maker_DtcsPolar"},
    {CL_Maker_Dtcs_RxPolar, 11, 5, 1, "GI_Sheet_Sel_Maker_DtcsPolar"},
    {CL_Maker_MchPitch, 11, 0, 1, "GI_Sheet_Sel_Maker_MchPitch"},
    {CL_Maker_SetModeAccess, 11, 3, 1, "GI_Sheet_Sel_Misc_Enable"},
};

// The cells of one byte timer in units of 1/divisor seconds.
struct TimerCell {
    int cellId;
    int at;
    // Units per second: a byte of 15 with divisor 10 stands for 1.5 seconds, and with divisor 1000
    // for 0.015 seconds.
    int divisor;
    bool offAllowed;
};

const TimerCell kTimerCells[] = {
    {CL_Comm_AtResetTimer_A, 368, 1, true},
    {CL_Comm_AtResetTimer_B, 369, 1, true},
    {CL_Comm_InactiveTimer, 370, 1, false},
    {CL_Comm_Tot_Timer, 364, 1, false},
    {CL_Comm_Tot_PenaltyTimer, 365, 1, true},
    {CL_Comm_LockoutPenaltyTimer, 366, 1, true},
    {CL_Comm_Ctcss_ReverseBurst, 346, 100, true},
    {CL_Exp_ScanTimer_Fast, 344, 1000, false},
    {CL_Exp_ScanTimer_Slow, 345, 100, false},
    {CL_Exp_Emer_SwOnTimer, 361, 10, false},
    {CL_Exp_Emer_SwOffTimer, 362, 10, false},
    {CL_Exp_Emer_StartRepeat, 363, 1, false},
    {CL_Exp_RxExo_Delay, 373, 10, true},
    {CL_Exp_ExPttDelay, 374, 10, true},
    {CL_Maker_SqlDelay_ResetTimer, 26, 1000, false},
    {CL_Maker_Sql_SigDetTimer, 24, 1000, false},
    {CL_Maker_Sql_NoiseDetTimer, 25, 1000, false},
    {CL_Maker_Pll_TxFastTimer, 27, 1000, false},
    {CL_Maker_Pll_RxFastTimer, 28, 1000, false},
    {CL_Maker_MuteTimer_Tx, 29, 1000, false},
    {CL_Maker_MuteTimer_Rx, 30, 1000, false},
};

// The cells of one byte as a whole number: shown as the byte + offset within low..high.
struct NumberCell {
    int cellId;
    int at;
    // Added for display and subtracted again on storing. With offset 11 and the range 12 to 23,
    // the image byte runs from 1 to 12.
    int offset;
    int low;
    int high;
};

const NumberCell kNumberCells[] = {
    {CL_Maker_CtcssDec_Attack, 32, 0, 0, 255},
    {CL_Maker_CtcssDec_Release, 33, 0, 0, 255},
    {CL_Maker_CtcssDec_PS, 34, 0, 0, 255},
    {CL_Maker_Dtcs_Decode, 35, 11, 12, 23},
};

// The cells shown in grey while one image bit has the value that makes the radio ignore them:
// the scrambler's settings beside the other scrambler type, the external PTT's settings
// beside the foot switch and the keys of the foot switch beside the external PTT.
struct IdleCell {
    int cellId;
    int at;
    int bit;
    // The bit value that greys the cell. Byte 343 bit 1 serves both ways: clear, it greys the
    // external PTT's delay and tone mute; set, it greys the two foot switch keys.
    bool idleWhenSet;
};

const IdleCell kIdleCells[] = {
    {CL_Comm_Scrm_SyncCapture, 309, 3, true},  {CL_Comm_Scrm_GroupCode, 309, 3, true},
    {CL_Comm_Scrm_TStartTiming, 309, 3, true}, {CL_Exp_ExPttDelay, 343, 1, false},
    {CL_Exp_ToneMuteExPtt, 343, 1, false},     {CL_Exp_EpttFtsw_C, 343, 1, true},
    {CL_Exp_EpttFtsw_S, 343, 1, true},
};

// Shared by both key cells, which read and store it together with the key's own byte.
constexpr int kOptionByte = 342;
constexpr double kToneClock = 307200.0; // the divider's clock in hertz

// Copies the answer alone. The changed flag has been used by the caller by then, and a redraw mask
// already set in the outcome stays as it is.
void Apply(const EditResult& result, MchCells::Outcome& outcome)
{
    outcome.answer = result.answer;
}

// True means that one of the tables owns the cell and its run is complete; false leaves the
// outcome untouched, so Run can go on to its switch.
bool TableCell(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    const int cellId = capsule.cell->cellId;
    if (const ImageListCell* row = FindCellRow(kListCells, cellId)) {
        const EditResult result = EditImageListCell(context.ValueHost(), capsule, image, *row);
        if (result.changed) {
            // The scrambler type greys the cells after it; the external PTT choice greys others.
            if (cellId == CL_Comm_Scrm_Type)
                outcome.mask |= indActiveCell::kRedrawAll;
            // The cells this choice greys look at its bit when they are run, so they show the new
            // state only once they are drawn again.
            if (cellId == CL_Exp_Select_ExPttFtsw)
                context.ValueHost().PostEvent(EvRedrawAll);
        }
        Apply(result, outcome);
        return true;
    }
    if (const TimerCell* row = FindCellRow(kTimerCells, cellId)) {
        std::uint8_t value = GetImageByte(image, row->at);
        const EditResult result =
            TimerEditor::EditByte(context.ValueHost().Texts(), capsule, value, row->divisor, row->offAllowed);
        // The editor works on a local copy, so a cell that is merely drawn leaves the image byte
        // alone.
        if (result.changed)
            SetImageByte(image, row->at, value);
        Apply(result, outcome);
        return true;
    }
    if (const NumberCell* row = FindCellRow(kNumberCells, cellId)) {
        int value = GetImageByte(image, row->at) + row->offset;
        const EditResult result = IntegerEditor::Edit(capsule, value, row->low, row->high);
        // The limits less the offset must fit a byte for this cast to keep the value: 23 - 11 = 12
        // and 255 - 0 = 255 do. A new row has to respect that too.
        if (result.changed)
            SetImageByte(image, row->at, static_cast<std::uint8_t>(value - row->offset));
        Apply(result, outcome);
        return true;
    }
    return false;
}

// The 16 characters of a clone comment: edited on a copy, written back on every run so that
// characters outside 32..126 read from a radio become blanks.
void CloneComment(KlonraContext& context, cmcCellCapsule& capsule, int at, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    std::array<std::uint8_t, 16> field{};
    for (int k = 0; k < static_cast<int>(field.size()); ++k)
        field[static_cast<std::size_t>(k)] = GetImageByte(image, at + k);
    // The answer is taken before the clean-up below, so replacing unprintable characters does not
    // itself count as an edit.
    Apply(TextEditor::Edit(capsule, field), outcome);
    for (int k = 0; k < static_cast<int>(field.size()); ++k) {
        const std::uint8_t c = field[static_cast<std::size_t>(k)];
        SetImageByte(image, at + k, c >= 32 && c <= 126 ? c : ' ');
    }
}

void Password(KlonraContext& context, cmcCellCapsule& capsule, int at, int digits, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    // Two digits share a byte and an odd digit takes a whole one: 4 digits need 2 bytes (304 and
    // 305), 6 digits need 3 (306 to 308).
    const int bytes = (digits + 1) / 2;
    (void)GetImageByte(image, at + bytes - 1); // the field lies within the image
    // The editor receives a view of the image's own bytes, not a copy, which is why no store
    // follows. Taking a subspan beyond the image would be undefined, so the access to the last
    // byte has to come first.
    Apply(HexStringEditor::Edit(capsule, image.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(bytes)),
                                digits, false),
          outcome);
}

// The user CTCSS tone: a big-endian divider of the tone clock, shown in tenths of a hertz.
void UserTone(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    constexpr int kAt = 634;
    const ImageSpan image = indActiveCell::WorkingImage(context);
    // A stored divider of 0 is taken as 1, which keeps the division below defined.
    const int divider = std::max(GetImageWord(image, kAt), 1);
    // A divider of 3072 gives 3072000 / 3072 = 1000 tenths, shown as 100.0 Hz.
    int tenths = static_cast<int>(RoundHalfAway(10 * kToneClock / divider));
    FixedPointEditor::Format format;
    format.keptDecimals = 1;
    format.shownDecimals = 1;
    format.low = 60.0;
    format.high = 300.0;
    const EditResult result = FixedPointEditor::Edit(capsule, tenths, format);
    // The same formula serves both ways, as divider and tenths multiply to 3072000. Typing 67.0 Hz
    // gives 3072000 / 670, rounded to 4585, which reads back as 670 tenths. Storing only on a
    // change keeps a divider read from a radio from being replaced by its rounded equivalent.
    if (result.changed)
        SetImageWord(image, kAt, static_cast<int>(RoundHalfAway(10 * kToneClock / std::max(tenths, 1))));
    Apply(result, outcome);
}

// A beep tone: a big-endian word of tenths of a hertz, shown and typed in hertz.
void BeepFrequency(KlonraContext& context, cmcCellCapsule& capsule, int at, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    // The whole division drops the tenths: a word of 10005 shows as 1000 Hz. The image keeps its
    // tenths until the user changes the value; the store then writes a multiple of ten, at most
    // 30000, which fits the word.
    int hertz = GetImageWord(image, at) / 10;
    const EditResult result = IntegerEditor::Edit(capsule, hertz, 400, 3000);
    if (result.changed)
        SetImageWord(image, at, hertz * 10);
    Apply(result, outcome);
}

// Joins two words, the high one first, into a signed number. The shift is done unsigned because a
// high word with its top bit set would overflow a signed int. The words 0xFFFF and 0x9E58 give
// -25000.
std::int32_t GetLong(ImageSpan image, int at)
{
    const auto whole = static_cast<std::uint32_t>(GetImageWord(image, at)) << 16 |
                       static_cast<std::uint32_t>(GetImageWord(image, at + 2));
    return static_cast<std::int32_t>(whole);
}

// The counterpart of GetLong. Going through the unsigned type keeps each half within 0 to 65535
// even for a negative value: -25000 is stored as 65535 and 40536.
void SetLong(ImageSpan image, int at, std::int32_t value)
{
    const auto whole = static_cast<std::uint32_t>(value);
    SetImageWord(image, at, static_cast<int>(whole >> 16));
    SetImageWord(image, at + 2, static_cast<int>(whole & 0xFFFF));
}

// A frequency of the radio's synthesiser: big-endian hertz, shown in MHz, 25 kHz steps.
void SynthFrequency(KlonraContext& context, cmcCellCapsule& capsule, int at, double lowMhz, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    int hertz = GetLong(image, at);
    FixedPointEditor::Format format;
    // Six kept decimals make the edited integer plain hertz while the limits are in MHz: 21700000
    // stands for 21.7 MHz. The step is in hertz as well, and the upper limit of 99.975 MHz is 3999
    // of these steps.
    format.keptDecimals = 6;
    format.shownDecimals = 4;
    format.low = lowMhz;
    format.high = 99.975;
    format.step = 25000;
    const EditResult result = FixedPointEditor::Edit(capsule, hertz, format);
    if (result.changed)
        SetLong(image, at, hertz);
    Apply(result, outcome);
}

void KeyCell(KlonraContext& context, cmcCellCapsule& capsule, int at, std::string_view list, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    std::uint8_t function = GetImageByte(image, at);
    std::uint8_t option = GetImageByte(image, kOptionByte);
    const EditResult result = KeyAssignmentEditor::Edit(context.ValueHost(), capsule, function, option, list);
    // One edit can alter the key's function, the shared option byte or both, so the two are stored
    // together.
    if (result.changed) {
        SetImageByte(image, at, function);
        SetImageByte(image, kOptionByte, option);
    }
    Apply(result, outcome);
}

// Dimmer by ignition: the value's bit 1 is byte 286 bit 4, its bit 0 byte 340 bit 7.
void DimIgnition(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const ImageSpan image = indActiveCell::WorkingImage(context);
    // The two bits form a value from 0 to 3: with byte 286 bit 4 set and byte 340 bit 7 clear it
    // is 2.
    int value = (GetImageBit(image, 286, 4) ? 2 : 0) + (GetImageBit(image, 340, 7) ? 1 : 0);
    const EditResult result = ListEditor::Edit(context.ValueHost(), capsule, value, "GI_Sheet_Sel_Exp_DimIgsw");
    if (result.changed) {
        // Only single bits are set, because byte 340 also holds the setting of CL_Exp_ClShift.
        SetImageBit(image, 286, 4, (value & 2) != 0);
        SetImageBit(image, 340, 7, (value & 1) != 0);
    }
    Apply(result, outcome);
}

} // namespace

// Returns false, with the outcome unchanged, for a cell that neither the tables nor the switch
// know.
bool CommonCells::Run(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    // This has to come before the table lookup, which returns as soon as it has handled a cell.
    // Greying does not end the run: an idle cell still goes through its editor, either in
    // TableCell or, for the foot switch keys, in the switch.
    if (const IdleCell* row = FindCellRow(kIdleCells, capsule.cell->cellId))
        MchCells::GreyWhenIdle(capsule, GetImageBit(indActiveCell::WorkingImage(context), row->at, row->bit) ==
                                            row->idleWhenSet);
    if (TableCell(context, capsule, outcome))
        return true;
    switch (capsule.cell->cellId) {
    case CL_Comm_UserPassword:
        Password(context, capsule, 304, 4, outcome);
        return true;
    case CL_Comm_DealerPasscode:
        Password(context, capsule, 306, 6, outcome);
        return true;
    case CL_Comm_CloneComment1:
        CloneComment(context, capsule, 448, outcome);
        return true;
    case CL_Comm_CloneComment2:
        CloneComment(context, capsule, 464, outcome);
        return true;
    case CL_Exp_UserCtcss:
        UserTone(context, capsule, outcome);
        return true;
    case CL_Exp_BeepFreq_Low:
        BeepFrequency(context, capsule, 314, outcome);
        return true;
    case CL_Exp_BeepFreq_High:
        BeepFrequency(context, capsule, 316, outcome);
        return true;
    case CL_Exp_EpttFtsw_C:
        // The choices for this key depend on the model type, so the list is looked up on each run;
        // the other key has one fixed list.
        KeyCell(context, capsule, 382, KeyAssignmentEditor::ModelList(context.Workspace().ModelType()), outcome);
        return true;
    case CL_Exp_EpttFtsw_S:
        KeyCell(context, capsule, 389, "GI_Sheet_Sel_KDisp_Key_SmTr", outcome);
        return true;
    case CL_Exp_DimIgsw:
        DimIgnition(context, capsule, outcome);
        return true;
    case CL_Maker_IfFreq:
        // Each frequency takes four bytes, 16 to 19 here and 20 to 23 for the reference. This one
        // may be negative, which is why the stored number is read as signed.
        SynthFrequency(context, capsule, 16, -99.975, outcome);
        return true;
    case CL_Maker_Pll_Reference:
        SynthFrequency(context, capsule, 20, 0.0, outcome);
        return true;
    default:
        return false;
    }
}

} // namespace klonra
