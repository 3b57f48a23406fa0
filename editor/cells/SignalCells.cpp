/*
 * Shows and edits the cells of the signalling sheets. A run looks for the cell id first in the
 * table of shared image bytes, then in the table of 2-tone list fields and last in a switch; the
 * first match takes the cell, and no match returns false. Image cells read a byte of the working
 * image and write it back when the editor reports a change, while record cells change fields of a
 * datCh, which must then be stored. The outcome carries the editor's answer and extra repaint
 * bits, since some edits alter what other rows show.
 */
#include "editor/cells/SignalCells.h"

#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/datCh.h"
#include "editor/cells/ImageListCell.h"
#include "editor/cells/RecordListCell.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/values/BitFieldEditor.h"
#include "editor/values/DtmfDigitsEditor.h"
#include "editor/values/EditResult.h"
#include "editor/values/FixedPointEditor.h"
#include "editor/values/HexDigitEditor.h"
#include "editor/values/ListEditor.h"
#include "editor/values/TimerEditor.h"
#include "editor/values/ToneEditor.h"
#include "editor/values/ToneLengthEditor.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace klonra {

namespace {

// The cells that edit image bytes shared by all records of a sheet.
enum class ByteEditor : std::uint8_t { kTimer, kList, kDigits, kHexDigit, kFixedPoint };

// One row ties a cell id to its byte and its editor. The members after the editor are settings for
// one kind of editor each, so a row leaves those of the other kinds at their defaults.
struct ByteCell {
    int cellId;
    int byte;
    ByteEditor editor;
    int divisor = 0;                   // timers
    ImageListCell list{};              // lists: bits of the byte
    bool fAllowed = false;             // hex digits
    FixedPointEditor::Format format{}; // fixed-point numbers
};

constexpr ByteCell Timer(int cellId, int byte, int divisor)
{
    return {cellId, byte, ByteEditor::kTimer, divisor};
}
constexpr ByteCell List(int cellId, int byte, int shift, int mask, const char* list)
{
    // The list part repeats the cell id and the byte because EditImageListCell is handed that part
    // alone.
    return {cellId, byte, ByteEditor::kList, 0, {cellId, byte, shift, mask, list}};
}
// Digits 1 to 7 on bits 7..1.
constexpr ByteCell Digits(int cellId, int byte)
{
    return {cellId, byte, ByteEditor::kDigits};
}
constexpr ByteCell HexDigit(int cellId, int byte, bool fAllowed)
{
    return {cellId, byte, ByteEditor::kHexDigit, 0, {}, fAllowed};
}
constexpr ByteCell Fixed(int cellId, int byte, FixedPointEditor::Format format)
{
    // The values follow the order of the members, so the unused divisor, list and flag have to be
    // filled in to reach the format.
    return {cellId, byte, ByteEditor::kFixedPoint, 0, {}, false, format};
}

// The 2-tone no-tone timer in hundredths, shown in thousandths; the beep repeat timer in
// whole seconds.
constexpr FixedPointEditor::Format kNotoneTimer{2, 3, 0.02, 0.30, 2, true};
// With no stored decimals the limit 60.0 is the byte value 60, and the no-tone limits 0.02 and
// 0.30 above are 2 and 30. ImageByteCell casts the value to one byte, so a limit must stay within
// 255 in stored units.
constexpr FixedPointEditor::Format kBeepRepeatTimer{0, 3, 0.0, 60.0, 1, true};

// The cell id is the key, while a byte may serve several cells. Byte 339 holds
// CL_ScanComm_PwrOnScan in bit 7 and CL_5TTx_PTTCallIna in bit 6, so an edit of one must keep the
// other's bit. Byte 611 is also the no-tone timer of user tone 0 in UserToneTimer.
const ByteCell kByteCells[] = {
    Timer(CL_Dtmf_DtmfTimer, 353, 100),
    Timer(CL_Dtmf_FirstTimer, 354, 100),
    Timer(CL_Dtmf_MarkTimer, 355, 100),
    Timer(CL_ScanComm_StopTimer, 357, 10),
    Timer(CL_ScanComm_ResumeTimer, 358, 10),
    List(CL_ScanComm_PwrOnScan, 339, 7, 1, "GI_Sheet_Sel_Misc_OnOff"),
    List(CL_ScanComm_AutoChCall_PmrOnly, 338, 1, 1, "GI_Sheet_Sel_Misc_OnOff"),
    Timer(CL_2T_GroupTimer, 356, 10),
    Timer(CL_2T_ExoTimer, 372, 1),
    Timer(CL_2T_AutoTxTimer, 371, 1),
    Fixed(CL_2T_NotoneTimer, 611, kNotoneTimer),
    Fixed(CL_2T_BeepRepeatTimer, 367, kBeepRepeatTimer),
    // 5-tone receive: the external-output, beep-repeat and auto-transmit timers are the
    // 2-tone ones (each model uses one of the two sheets).
    Timer(CL_5TRx_LinkATimer, 350, 100),
    Digits(CL_5TRx_CompareDigit, 332),
    Timer(CL_5TRx_IdDecodeTimer, 359, 10),
    Timer(CL_5TRx_ExoTimer, 372, 1),
    Fixed(CL_5TRx_BeepRepeatTimer, 367, kBeepRepeatTimer),
    Timer(CL_5TRx_AutoTxTimer, 371, 1),
    // 5-tone transmit.
    Timer(CL_5TTx_LongToneTimer, 351, 100),
    Timer(CL_5TTx_LinkRTimer, 347, 100),
    Timer(CL_5TTx_Link1Timer, 348, 100),
    Timer(CL_5TTx_Link2Timer, 349, 100),
    Timer(CL_5TTx_LeadOutDelayTimer, 352, 100),
    Timer(CL_5TTx_AbcDecTimer, 360, 10),
    Digits(CL_5TTx_DispDigit, 331),
    // The group tone is the digit that a code's '*' stands for: F would end the code.
    HexDigit(CL_5TTx_SpTone_Group, 333, false),
    HexDigit(CL_5TTx_SpTone_Repeat, 334, false),
    HexDigit(CL_5TTx_SpTone_Link2, 335, true),
    List(CL_5TTx_PTTCallIna, 339, 6, 1, "GI_Sheet_Sel_Misc_OnOff"),
};

// Returns false with the outcome untouched when the cell has no row, so that Run can try its other
// cases. The record is not needed here: these bytes belong to the whole image, and a change goes
// straight into it.
bool ImageByteCell(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const ByteCell* row = FindCellRow(kByteCells, capsule.cell->cellId);
    if (row == nullptr)
        return false;
    const ImageSpan image = indActiveCell::WorkingImage(context);
    std::uint8_t byte = GetImageByte(image, row->byte);
    // Some editors change a byte and others an int. The shared write below takes the int, so the
    // cases that edit the byte must copy it back, or the old value would be written.
    int value = byte;
    EditResult result;
    switch (row->editor) {
    case ByteEditor::kTimer:
        result = TimerEditor::EditByte(context.Texts(), capsule, byte, row->divisor, false);
        value = byte;
        break;
    case ByteEditor::kList:
        // This case returns before the shared write, because EditImageListCell works on the image
        // itself and value still holds the byte as it was before the edit.
        result = EditImageListCell(context.ValueHost(), capsule, image, row->list);
        outcome.answer = result.answer;
        return true;
    case ByteEditor::kDigits:
        // Digit 1 is bit 7 and digit 7 is bit 1, so bit 0 is outside the digits.
        result = BitFieldEditor::Edit(context.ValueHost(), capsule, value, 1, 7, 0);
        break;
    case ByteEditor::kHexDigit:
        result = HexDigitEditor::Edit(capsule, byte, row->fAllowed);
        value = byte;
        break;
    case ByteEditor::kFixedPoint:
        result = FixedPointEditor::Edit(capsule, value, row->format);
        break;
    }
    if (result.changed) {
        SetImageByte(image, row->byte, static_cast<std::uint8_t>(value));
        // The codes show the group tone as '*'.
        if (row->cellId == CL_5TTx_SpTone_Group)
            outcome.mask |= indActiveCell::kRedrawAll;
    }
    outcome.answer = result.answer;
    return true;
}

// The common end of a record edit. The editor call stands in the argument list, so it has changed
// the record's fields before the store here runs.
void Apply(const EditResult& result, datCh& record, MchCells::Outcome& outcome)
{
    if (result.changed)
        record.Store();
    outcome.answer = result.answer;
}

void Name(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    bool handled = false;
    // The return value and handled are separate results: the first says that the name was changed
    // in place and needs storing, the second that the sheet must be told of an open popup.
    if (SegTextCells::DisplayText(context.ValueHost(), capsule, record.name.data(),
                                  static_cast<int>(record.name.size()),
                                  segtext::UserGlyphTable(context.Workspace().WorkingImage()), false, handled))
        record.Store();
    if (handled)
        outcome.answer = CellAnswer::kPopupOpened;
}

// The DTMF memories that the radio gives a use of their own are named by it.
std::string DtmfNumber(const KlonraContext& context, int index)
{
    // Index 0 has its name on each model type, while indexes 6 and 7 have theirs on type 0 alone.
    // On another type index 6 shows its number, 7.
    if (index == 0)
        return "Autodial";
    if (context.Workspace().ModelType() == 0 && index == 6)
        return "Emergency";
    if (context.Workspace().ModelType() == 0 && index == 7)
        return "Log/ID";
    return std::to_string(index + 1);
}

// User tones 0..14 are records; the timers exist for tones 0..8 and for the sixteenth tone
// (index 15) only: bytes 602 + index, 611 + index and 620 + index would overlap one another
// beyond tone 8.
constexpr int kUserToneRecords = 15;
constexpr int kUserToneTimers = 9;
constexpr int kSixteenthTone = 15;
const char* const kNoValue = "----";

const FixedPointEditor::Format kUserToneFrequency{1, 1, 400.0, 3000.0, 1, false};

// Equal limits give no warning. The mark reaches the tree as well, where CL_Check_User_Tone_Encode
// tests the low and high cells of tones 0 to 14.
bool UserToneWarning(const datCh& record)
{
    return record.decHigh < record.decLow;
}

void UserToneFrequency(cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    if (capsule.cell->index >= kUserToneRecords) {
        capsule.outputText = kNoValue;
        return;
    }
    const int cellId = capsule.cell->cellId;
    // A reference, so that the editor writes into the record that Apply stores.
    int& field = cellId == CL_UTone_Encode    ? record.encode
                 : cellId == CL_UTone_Dec_Low ? record.decLow
                                              : record.decHigh;
    const EditResult result = FixedPointEditor::Edit(capsule, field, kUserToneFrequency);
    // Values are tenths of a hertz: 10000 (1000.0 Hz) gives the window 9700 to 10300. At the lower
    // end 4000 would give 3880, which is raised to 4000, with 4120 as the high limit. A new encode
    // frequency thus replaces limits set by hand, while editing a limit leaves the encode
    // frequency alone.
    if (result.changed && cellId == CL_UTone_Encode) {
        // The decode window follows a new encode frequency: 3 % either side, within the range.
        record.decLow = std::max(4000, static_cast<int>(std::lround(record.encode * 0.97)));
        record.decHigh = std::min(30000, static_cast<int>(std::lround(record.encode * 1.03)));
        outcome.mask |= indActiveCell::kRedrawSameIndex;
    }
    Apply(result, record, outcome);
    // Tested after the edit so that the mark fits the values now shown. It does not refuse the
    // edit: reversed limits are stored and marked on both limit cells.
    if (cellId != CL_UTone_Encode && UserToneWarning(record))
        capsule.flags = static_cast<std::uint8_t>(capsule.flags | cmcCellCapsule::kWarning);
}

// The byte of a user tone's timer, or -1 for a tone without one.
int UserToneByte(int first, int sixteenth, int index)
{
    if (index >= 0 && index < kUserToneTimers)
        return first + index;
    // Tones 9 to 14 and negative indexes end here with -1.
    return index == kSixteenthTone ? sixteenth : -1;
}

void UserToneTimer(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const int index = capsule.cell->index;
    const int cellId = capsule.cell->cellId;
    // Tone 3 has its period in byte 605, its no-tone timer in 614 and its length in 623. The
    // sixteenth tone uses 629 and 630 and has no length.
    const int at = cellId == CL_UTone_TonePeriod    ? UserToneByte(602, 629, index)
                   : cellId == CL_UTone_NotoneTimer ? UserToneByte(611, 630, index)
                                                    : (index == kSixteenthTone ? -1 : UserToneByte(620, -1, index));
    if (at < 0) {
        capsule.outputText = kNoValue;
        return;
    }
    const ImageSpan image = indActiveCell::WorkingImage(context);
    EditResult result;
    int value = GetImageByte(image, at);
    if (cellId == CL_UTone_Length) {
        std::uint8_t length = static_cast<std::uint8_t>(value);
        result = ToneLengthEditor::Edit(capsule, length);
        value = length;
    } else if (cellId == CL_UTone_TonePeriod) {
        // Stored in thousandths, so the upper limit 0.255 is 255, the largest value a byte holds.
        result = FixedPointEditor::Edit(capsule, value, {3, 3, 0.0, 0.255, 1, false});
    } else {
        // Stored in hundredths and shown with three decimals: byte 30 is 0.300.
        result = FixedPointEditor::Edit(capsule, value, {2, 3, 0.02, 0.30, 2, false});
    }
    if (result.changed)
        SetImageByte(image, at, static_cast<std::uint8_t>(value));
    outcome.answer = result.answer;
}

// 2-tone frequencies in tenths of a hertz.
const FixedPointEditor::Format kTwoToneFrequency{1, 1, 250.0, 3300.0, 1, false};

// A code's tone frequency and the decode window 3 % either side of it (low limit first): the
// code decodes at the frequency it sends, whichever row set it.
void SetTwoToneFrequency(datCh& code, bool first, int value)
{
    (first ? code.freq1 : code.freq2) = value;
    // The decode array holds the low and high limits of the first tone at 0 and 1, and those of
    // the second at 2 and 3.
    const std::size_t low = first ? 0 : 2;
    // A value of 10000 gives 9700 and 10300. Unlike the user tones, the window is not held to the
    // range of the editor: 2500 gives 2425 and 2575.
    code.decode[low] = static_cast<int>(std::lround(value * 0.97));
    code.decode[low + 1] = static_cast<int>(std::lround(value * 1.03));
}

// The transmit side of 2-tone code j+1: its frequencies and periods are fields of the 2-tone
// code record (kind 10) at the next index, which the transmit rows (0..9) are laid out from.
void TwoToneTransmit(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const int index = capsule.cell->index;
    const int cellId = capsule.cell->cellId;
    const ImageSpan image = indActiveCell::WorkingImage(context);
    // The low four bits of this byte decide, and the rows lie 14 bytes apart: row 2 reads byte
    // 5346. The test covers the second frequency but not the second period.
    if (cellId == CL_2TTx_Freq_2nd && (GetImageByte(image, 5318 + 14 * index) & 0x0F) == 0x0F) {
        // A single-tone code has no second tone.
        capsule.outputText = "----  ";
        return;
    }
    // The code is loaded into a record of its own, since the one the frame loaded is not passed
    // in. Row 0 edits the record at index 1.
    datCh code(image);
    code.Load(datCh::kKindTwoTone, index + 1);
    const bool first = cellId == CL_2TTx_Freq_1st || cellId == CL_2T_1st_Period;
    const bool frequency = cellId == CL_2TTx_Freq_1st || cellId == CL_2TTx_Freq_2nd;
    double& field = frequency ? (first ? code.freq1 : code.freq2) : (first ? code.period1 : code.period2);
    // The fields are doubles and the editors work on an int, so the edit runs on a copy that is
    // written back after a change.
    int value = static_cast<int>(field);
    const EditResult result = frequency ? FixedPointEditor::Edit(capsule, value, kTwoToneFrequency)
                                        : TimerEditor::Edit(context.Texts(), capsule, value, 10, false, 2);
    if (result.changed) {
        // A frequency must go through SetTwoToneFrequency, not through field, or the decode window
        // would stay at the old tone. A period has no such dependent values.
        if (frequency) {
            SetTwoToneFrequency(code, first, value);
            outcome.mask |= indActiveCell::kRedrawAll; // the receive rows show it too
        } else {
            field = value;
        }
        code.Store();
    }
    outcome.answer = result.answer;
}

// The receive side of 2-tone code 1..10 (the record at index 0 has no tones).
const FixedPointEditor::Format kTwoToneReceiveFrequency{1, 1, 250.0, 3300.0, 1, true};

// The flag at the end of a row marks a field that the record at index 0 lacks, here the group call
// and the automatic transmission. The other rows can be edited at index 0 too.
const RecordListCell kTwoToneLists[] = {
    {CL_2T_GroupCall, &datCh::groupCall, "GI_Sheet_Sel_2TRxC_Group", true},
    {CL_2T_Bell, &datCh::bell, "GI_Sheet_Sel_RxC_Bell"},
    {CL_2T_ANS, &datCh::ans, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_2T_EXO, &datCh::exo, "GI_Sheet_Sel_Misc_OnOff2"},
    {CL_2T_Beep, &datCh::beep, "GI_Sheet_Sel_RxC_Beep"},
    {CL_2T_AutoTx, &datCh::autoTx, "GI_Sheet_Sel_Misc_OnOff2", true},
    {CL_2T_Stun, &datCh::stun, "GI_Sheet_Sel_RxC_Stun"},
    {CL_2T_Scan, &datCh::scan5, "GI_Sheet_Sel_RxC_Scan"},
    {CL_2T_Code_Type, &datCh::codeType, "GI_Sheet_Sel_2TRxC_Type"},
};

// Edits the same frequencies as TwoToneTransmit, one index apart: the record at index 3 here is
// transmit row 2. Both write through SetTwoToneFrequency, which keeps the window in step whichever
// side was edited.
void TwoToneReceiveFrequency(cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    if (capsule.cell->index == 0) {
        capsule.outputText = kNoValue;
        return;
    }
    const bool first = capsule.cell->cellId == CL_2T_RxFreq_1st;
    int value = static_cast<int>(first ? record.freq1 : record.freq2);
    const EditResult result = FixedPointEditor::Edit(capsule, value, kTwoToneReceiveFrequency);
    if (result.changed) {
        SetTwoToneFrequency(record, first, value);
        record.Store();
        // The transmit rows show the same frequencies.
        outcome.mask |= indActiveCell::kRedrawAll;
    }
    outcome.answer = result.answer;
}

// A user character: the two bytes of the record's pattern, low byte first, as the glyph.
void UserCharacter(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    // A word of 0x1234 becomes the bytes 0x34 and 0x12. The store below joins them in the same
    // order, so a change here needs its counterpart there.
    std::uint8_t glyph[2] = {static_cast<std::uint8_t>(record.cEditWord & 0xFF),
                             static_cast<std::uint8_t>(record.cEditWord >> 8)};
    bool handled = false;
    if (SegTextCells::UserCharacter(context.ValueHost(), capsule, glyph, handled)) {
        record.cEditWord = static_cast<std::uint16_t>(glyph[0] | glyph[1] << 8);
        record.Store();
        // Display texts draw the character with it.
        outcome.mask |= indActiveCell::kRedrawAll;
    }
    if (handled)
        outcome.answer = CellAnswer::kPopupOpened;
}

} // namespace

// The record must already be loaded for the cell's category and index. Drawing and editing take
// the same path, so a case has to set its text even when no key came in.
bool SignalCells::Run(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    if (ImageByteCell(context, capsule, outcome))
        return true;
    if (const RecordListCell* row = FindCellRow(kTwoToneLists, capsule.cell->cellId)) {
        // EditRecordListCell stores the record itself, so the result does not go through Apply,
        // which would store it a second time.
        const EditResult result = EditRecordListCell(context.ValueHost(), capsule, record, *row);
        if (result.changed)
            outcome.mask |= indActiveCell::kRedrawAll; // the transmit rows follow the code type
        outcome.answer = result.answer;
        return true;
    }
    switch (capsule.cell->cellId) {
    case CL_Dtmf_ChNo:
        capsule.outputText = DtmfNumber(context, capsule.cell->index);
        return true;
    case CL_Dtmf_Code:
        Apply(DtmfDigitsEditor::Edit(capsule, record.dtmfDigits, record.dtmfCount, 24), record, outcome);
        return true;
    case CL_Dtmf_Text:
    case CL_ScanList_Text:
    case CL_2T_Text:
    case CL_5TRx_Text:
    case CL_5TTx_Text:
        Name(context, capsule, record, outcome);
        return true;
    case CL_ScanList_ScanMode:
        Apply(ListEditor::Edit(context.ValueHost(), capsule, record.scanMode, "GI_Sheet_Sel_ScanMode"), record,
              outcome);
        return true;
    case CL_ScanList_DispText:
        Apply(ListEditor::EditByte(context.ValueHost(), capsule, record.scanDispFlag, "GI_Sheet_Sel_Misc_OnOff2"),
              record, outcome);
        return true;
    case CL_CEdit:
        UserCharacter(context, capsule, record, outcome);
        return true;
    case CL_CTone_RX:
    case CL_CTone_TX:
        // The editor gets both tones and a flag that is true for the transmit cell. Apply stores
        // the whole record, so a change to either tone is kept.
        Apply(ToneEditor::Edit(context.ValueHost(), capsule, record.rxTone, record.txTone,
                               capsule.cell->cellId == CL_CTone_TX),
              record, outcome);
        return true;
    case CL_2T_RxFreq_1st:
    case CL_2T_RxFreq_2nd:
        TwoToneReceiveFrequency(capsule, record, outcome);
        return true;
    case CL_UTone_Encode:
    case CL_UTone_Dec_Low:
    case CL_UTone_Dec_High:
        UserToneFrequency(capsule, record, outcome);
        return true;
    case CL_UTone_TonePeriod:
    case CL_UTone_NotoneTimer:
    case CL_UTone_Length:
        UserToneTimer(context, capsule, outcome);
        return true;
    case CL_2TTx_Freq_1st:
    case CL_2TTx_Freq_2nd:
    case CL_2T_1st_Period:
    case CL_2T_2nd_Period:
        // The record is left out on purpose of the call: the transmit rows load their code from
        // the image.
        TwoToneTransmit(context, capsule, outcome);
        return true;
    default:
        // The outcome is still as it came in, so the caller can offer the cell to its next group.
        return false;
    }
}

} // namespace klonra
