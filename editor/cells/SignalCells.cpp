#include "editor/cells/SignalCells.h"

#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/datCh.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/cells/indActiveCell.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/values/DtmfDigitsEditor.h"
#include "editor/values/EditResult.h"
#include "editor/values/FixedPointEditor.h"
#include "editor/values/ListEditor.h"
#include "editor/values/TimerEditor.h"
#include "editor/values/ToneLengthEditor.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// The cells that edit image bytes shared by all records of a sheet: a timer on a whole byte,
// or bits of a byte through a list.
struct ByteCell {
    int cellId;
    int byte;
    int shift;
    int mask;        // 0: a timer on the whole byte
    const char* list; // list cells
    int divisor;     // timers
};

const ByteCell kByteCells[] = {
    {CL_Dtmf_DtmfTimer, 353, 0, 0, nullptr, 100},
    {CL_Dtmf_FirstTimer, 354, 0, 0, nullptr, 100},
    {CL_Dtmf_MarkTimer, 355, 0, 0, nullptr, 100},
    {CL_ScanComm_StopTimer, 357, 0, 0, nullptr, 10},
    {CL_ScanComm_ResumeTimer, 358, 0, 0, nullptr, 10},
    {CL_2T_GroupTimer, 356, 0, 0, nullptr, 10},
    {CL_2T_ExoTimer, 372, 0, 0, nullptr, 1},
    {CL_2T_AutoTxTimer, 371, 0, 0, nullptr, 1},
    {CL_ScanComm_PwrOnScan, 339, 7, 1, "GI_Sheet_Sel_Misc_OnOff", 0},
    {CL_ScanComm_AutoChCall_PmrOnly, 338, 1, 1, "GI_Sheet_Sel_Misc_OnOff", 0},
};

bool ImageByteCell(cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const int cellId = capsule.cell->cellId;
    const auto row = std::find_if(std::begin(kByteCells), std::end(kByteCells),
                                  [cellId](const ByteCell& c) { return c.cellId == cellId; });
    if (row == std::end(kByteCells))
        return false;
    const ImageSpan image = WorkingImage();
    if (row->mask == 0) {
        std::uint8_t value = GetImageByte(image, row->byte);
        const EditResult result = TimerEditor::EditByte(TextTable(), capsule, value, row->divisor, false);
        if (result.changed)
            SetImageByte(image, row->byte, value);
        outcome.answer = result.answer;
        return true;
    }
    int value = GetImageByte(image, row->byte) >> row->shift & row->mask;
    const EditResult result = ListEditor::Edit(ValueHost(), capsule, value, row->list);
    if (result.changed)
        SetImageBits(image, row->byte, static_cast<std::uint8_t>(row->mask << row->shift),
                     static_cast<std::uint8_t>((value & row->mask) << row->shift));
    outcome.answer = result.answer;
    return true;
}

void Apply(const EditResult& result, datCh& record, MchCells::Outcome& outcome)
{
    if (result.changed)
        record.Store();
    outcome.answer = result.answer;
}

void Name(cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    bool handled = false;
    if (SegTextCells::DisplayText(capsule, record.name.data(), static_cast<int>(record.name.size()),
                                  segtext::UserGlyphTable(Workspace().WorkingImage()), false, handled))
        record.Store();
    if (handled)
        outcome.answer = indActiveCell::kPopupOpened;
}

// The DTMF memories that the radio gives a use of their own are named by it.
std::string DtmfNumber(int index)
{
    if (index == 0)
        return "Autodial";
    if (Workspace().ModelType() == 0 && index == 6)
        return "Emergency";
    if (Workspace().ModelType() == 0 && index == 7)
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
    int& field = cellId == CL_UTone_Encode ? record.encode : cellId == CL_UTone_Dec_Low ? record.decLow : record.decHigh;
    const EditResult result = FixedPointEditor::Edit(capsule, field, kUserToneFrequency);
    if (result.changed && cellId == CL_UTone_Encode) {
        // The decode window follows a new encode frequency: 3 % either side, within the range.
        record.decLow = std::max(4000, static_cast<int>(std::lround(record.encode * 0.97)));
        record.decHigh = std::min(30000, static_cast<int>(std::lround(record.encode * 1.03)));
        outcome.mask |= indActiveCell::kRedrawSameIndex;
    }
    Apply(result, record, outcome);
    if (cellId != CL_UTone_Encode && UserToneWarning(record))
        capsule.flags = static_cast<std::uint8_t>(capsule.flags | cmcCellCapsule::kWarning);
}

// The byte of a user tone's timer, or -1 for a tone without one.
int UserToneByte(int first, int sixteenth, int index)
{
    if (index >= 0 && index < kUserToneTimers)
        return first + index;
    return index == kSixteenthTone ? sixteenth : -1;
}

void UserToneTimer(cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const int index = capsule.cell->index;
    const int cellId = capsule.cell->cellId;
    const int at = cellId == CL_UTone_TonePeriod  ? UserToneByte(602, 629, index)
                   : cellId == CL_UTone_NotoneTimer ? UserToneByte(611, 630, index)
                                                    : (index == kSixteenthTone ? -1 : UserToneByte(620, -1, index));
    if (at < 0) {
        capsule.outputText = kNoValue;
        return;
    }
    const ImageSpan image = WorkingImage();
    EditResult result;
    int value = GetImageByte(image, at);
    if (cellId == CL_UTone_Length) {
        std::uint8_t length = static_cast<std::uint8_t>(value);
        result = ToneLengthEditor::Edit(capsule, length);
        value = length;
    } else if (cellId == CL_UTone_TonePeriod) {
        result = FixedPointEditor::Edit(capsule, value, {3, 3, 0.0, 0.255, 1, false});
    } else {
        result = FixedPointEditor::Edit(capsule, value, {2, 3, 0.02, 0.30, 2, false});
    }
    if (result.changed)
        SetImageByte(image, at, static_cast<std::uint8_t>(value));
    outcome.answer = result.answer;
}

// 2-tone frequencies in tenths of a hertz.
const FixedPointEditor::Format kTwoToneFrequency{1, 1, 250.0, 3300.0, 1, false};

// The transmit side of 2-tone code j+1: its frequencies and periods are fields of the 2-tone
// code record (kind 10) at the next index, which the transmit rows (0..9) are laid out from.
void TwoToneTransmit(cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const int index = capsule.cell->index;
    const int cellId = capsule.cell->cellId;
    const ImageSpan image = WorkingImage();
    if (cellId == CL_2TTx_Freq_2nd && (GetImageByte(image, 5318 + 14 * index) & 0x0F) == 0x0F) {
        // A single-tone code has no second tone.
        capsule.outputText = "----  ";
        return;
    }
    datCh code(image);
    code.Load(datCh::kKindTwoTone, index + 1);
    const bool first = cellId == CL_2TTx_Freq_1st || cellId == CL_2T_1st_Period;
    double& field = cellId == CL_2TTx_Freq_1st || cellId == CL_2TTx_Freq_2nd ? (first ? code.freq1 : code.freq2)
                                                                             : (first ? code.period1 : code.period2);
    int value = static_cast<int>(field);
    const EditResult result = cellId == CL_2TTx_Freq_1st || cellId == CL_2TTx_Freq_2nd
                                  ? FixedPointEditor::Edit(capsule, value, kTwoToneFrequency)
                                  : TimerEditor::Edit(TextTable(), capsule, value, 10, false, 2);
    if (result.changed) {
        field = value;
        code.Store();
    }
    outcome.answer = result.answer;
}

// A common 2-tone byte edited as a fixed-point number.
void TwoToneCommon(cmcCellCapsule& capsule, int at, const FixedPointEditor::Format& format, MchCells::Outcome& outcome)
{
    const ImageSpan image = WorkingImage();
    int value = GetImageByte(image, at);
    const EditResult result = FixedPointEditor::Edit(capsule, value, format);
    if (result.changed)
        SetImageByte(image, at, static_cast<std::uint8_t>(value));
    outcome.answer = result.answer;
}

} // namespace

bool SignalCells::Run(cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    if (ImageByteCell(capsule, outcome))
        return true;
    switch (capsule.cell->cellId) {
    case CL_Dtmf_ChNo:
        capsule.outputText = DtmfNumber(capsule.cell->index);
        return true;
    case CL_Dtmf_Code:
        Apply(DtmfDigitsEditor::Edit(capsule, record.dtmfDigits, record.dtmfCount, 24), record, outcome);
        return true;
    case CL_Dtmf_Text:
    case CL_ScanList_Text:
        Name(capsule, record, outcome);
        return true;
    case CL_ScanList_ScanMode:
        Apply(ListEditor::Edit(ValueHost(), capsule, record.scanMode, "GI_Sheet_Sel_ScanMode"), record, outcome);
        return true;
    case CL_ScanList_DispText:
        Apply(ListEditor::EditByte(ValueHost(), capsule, record.scanDispFlag, "GI_Sheet_Sel_Misc_OnOff2"), record,
              outcome);
        return true;
    case CL_UTone_Encode:
    case CL_UTone_Dec_Low:
    case CL_UTone_Dec_High:
        UserToneFrequency(capsule, record, outcome);
        return true;
    case CL_UTone_TonePeriod:
    case CL_UTone_NotoneTimer:
    case CL_UTone_Length:
        UserToneTimer(capsule, outcome);
        return true;
    case CL_2TTx_Freq_1st:
    case CL_2TTx_Freq_2nd:
    case CL_2T_1st_Period:
    case CL_2T_2nd_Period:
        TwoToneTransmit(capsule, outcome);
        return true;
    case CL_2T_NotoneTimer:
        TwoToneCommon(capsule, 611, {2, 3, 0.02, 0.30, 2, true}, outcome);
        return true;
    case CL_2T_BeepRepeatTimer:
        TwoToneCommon(capsule, 367, {0, 3, 0.0, 60.0, 1, true}, outcome);
        return true;
    default:
        return false;
    }
}
