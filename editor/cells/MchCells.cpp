#include "editor/cells/MchCells.h"

#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "core/TextFormat.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "editor/document/ImageTexts.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/cells/indCellHost.h"
#include "editor/channels/PushOutQuestion.h"
#include "editor/channels/RecordShift.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/values/AttributeEditor.h"
#include "editor/values/BitFieldEditor.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/FrequencyEditor.h"
#include "editor/values/IntegerEditor.h"
#include "editor/values/ListEditor.h"
#include "editor/values/ToneEditor.h"
#include "editor/values/ValueEditorHost.h"
#include "editor/values/ValueHelpers.h"
#include "platform/Canvas.h"
#include "platform/MessageBoxService.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace klonra {

namespace {

// A field of the channel record as a number: the bits of mask at shift within a byte or an
// int member.
struct Field {
    std::uint8_t datCh::*byte;
    int datCh::*number;
    int shift;
    int mask;

    int Get(const datCh& record) const
    {
        const int whole = byte != nullptr ? record.*byte : record.*number;
        return whole >> shift & mask;
    }
    void Set(datCh& record, int value) const
    {
        const int kept = (byte != nullptr ? record.*byte : record.*number) & ~(mask << shift);
        const int whole = kept | (value & mask) << shift;
        if (byte != nullptr)
            record.*byte = static_cast<std::uint8_t>(whole);
        else
            record.*number = whole;
    }
};

constexpr Field Bits(std::uint8_t datCh::*byte, int shift, int mask)
{
    return {byte, nullptr, shift, mask};
}
constexpr Field Whole(int datCh::*number, int mask)
{
    return {nullptr, number, 0, mask};
}

// The models whose radio always puts a setting back: the write's preparation takes it from
// the initial image, or derives it from the channel's receive code, whatever the document
// holds. There the cell shows the setting as the radio will hold it and takes no edit.
enum class PutBack { kNever, kInLmr, kInBoth };

// The cells that show one field of the channel through one selection list. Where the PMR
// model has a list of its own, it is named second.
struct ListCell {
    int cellId;
    Field field;
    const char* list;
    const char* pmrList;
    PutBack putBack = PutBack::kNever;

    bool TakesEdits(bool pmr) const { return putBack == PutBack::kNever || (pmr && putBack == PutBack::kInLmr); }
};

const ListCell kListCells[] = {
    {CL_Mch_Inh, Bits(&datCh::inhibit, 0, 1), "GI_Sheet_Sel_Mch_ChInh", nullptr},
    {CL_Mch_TxInh, Bits(&datCh::inhibit, 1, 1), "GI_Sheet_Sel_Mch_CH_TxInh", nullptr},
    {CL_Mch_Nar, Bits(&datCh::option, 0, 1), "GI_Sheet_Sel_Mch_Nar", nullptr},
    {CL_Mch_Compander, Bits(&datCh::option, 1, 1), "GI_Sheet_Sel_Misc_OnOff2", nullptr, PutBack::kInBoth},
    {CL_Mch_Tot, Bits(&datCh::option, 2, 1), "GI_Sheet_Sel_Misc_OnOff2", nullptr},
    {CL_Mch_RfPo, Bits(&datCh::option, 3, 3), "GI_Sheet_Sel_Mch_RfPwr", nullptr},
    {CL_Mch_Lockout, Bits(&datCh::option, 5, 3), "GI_Sheet_Sel_Mch_Lockout_Lmr", "GI_Sheet_Sel_Mch_Lockout_Pmr"},
    {CL_Mch_AutoReset, Whole(&datCh::autoReset, 3), "GI_Sheet_Sel_Mch_AutoReset_Lmr", "GI_Sheet_Sel_Mch_AutoReset_Pmr"},
    {CL_Mch_Log, Whole(&datCh::log, 15), "GI_Sheet_Sel_Mch_Log_Lmr", "GI_Sheet_Sel_Mch_Log_Pmr"},
    {CL_Mch_Scan_Inc, Whole(&datCh::scanInc, 1), "GI_Sheet_Sel_Mch_ScanInc", nullptr},
    {CL_Mch_Scrm_On, Whole(&datCh::scrOn, 3), "GI_Sheet_Sel_Mch_ScramOn", nullptr},
    {CL_Mch_Moni, Whole(&datCh::monitor, 15), "GI_Sheet_Sel_Mch_Moni", nullptr, PutBack::kInLmr},
    {CL_Mch_Sel, Whole(&datCh::select, 3), "GI_Sheet_Sel_Mch_Sel", nullptr, PutBack::kInLmr},
    {CL_Mch_Call, Whole(&datCh::call, 1), "GI_Sheet_Sel_Mch_Call", nullptr, PutBack::kInLmr},
    {CL_Mch_PTT, Whole(&datCh::ptt, 1), "GI_Sheet_Sel_Mch_Ptt", nullptr, PutBack::kInLmr},
    {CL_Mch_CH_Mute, Whole(&datCh::chMute, 1), "GI_Sheet_Sel_Mch_ChMute", nullptr, PutBack::kInLmr},
    {CL_Mch_Form, Bits(&datCh::format, 0, 15), "GI_Sheet_Sel_Mch_Form", nullptr},
    {CL_Mch_Rpt_L, Bits(&datCh::codeByte, 0, 1), "GI_Sheet_Sel_Mch_LTone", nullptr},
    {CL_Mch_Stn_L, Bits(&datCh::codeByte, 1, 1), "GI_Sheet_Sel_Mch_LTone", nullptr},
    {CL_Mch_Id_L, Bits(&datCh::codeByte, 2, 1), "GI_Sheet_Sel_Mch_LTone", nullptr},
    {CL_Mch_Pos, Bits(&datCh::codeByte, 3, 3), "GI_Sheet_Sel_Mch_Pos", nullptr},
};

int ChannelKind()
{
    return DataKindOfCategory(CT_Mch);
}

void ErrorBox(const KlonraContext& context, const char* key)
{
    cmcGTex& table = context.Texts();
    context.services.Boxes().Show(table.GetBlock(key), table.GetText("GI_Sys_AppTitle"),
                                  platform::MB_OK | platform::MB_ICONERROR);
}

// The record written back when the editor changed it; the editor's answer goes to the sheet.
void Apply(const EditResult& result, datCh& record, MchCells::Outcome& outcome)
{
    if (result.changed)
        record.Store();
    outcome.answer = result.answer;
}

bool ListFieldCell(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, MchCells::Outcome& outcome)
{
    const int cellId = capsule.cell->cellId;
    const auto row = std::find_if(std::begin(kListCells), std::end(kListCells),
                                  [cellId](const ListCell& c) { return c.cellId == cellId; });
    if (row == std::end(kListCells))
        return false;
    const bool pmr = context.Workspace().ModelType() != 0;
    const char* list = pmr && row->pmrList != nullptr ? row->pmrList : row->list;
    int value = row->field.Get(record);
    if (!row->TakesEdits(pmr)) {
        // The record holds what the radio will: every change of the channel puts it back.
        EditorProtocol::Show(capsule, context.ValueHost().LayoutCache().ValueText(list, Flex0, value));
        return true;
    }
    const EditResult result = ListEditor::Edit(context.ValueHost(), capsule, value, list);
    if (result.changed)
        row->field.Set(record, value);
    Apply(result, record, outcome);
    return true;
}

// The keys that make a new channel on the row behind the bank's last channel: those that
// would start typing a frequency.
bool StartsFrequency(int key)
{
    return key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter ||
           key == '.' || (key >= '0' && key <= '9');
}

void ReceiveFrequency(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, const BankInfo& bank,
                      bool outsideBank, MchCells::Outcome& outcome)
{
    if (outsideBank) {
        // The row shows nothing until a key makes it a channel of the bank.
        capsule.outputText.clear();
        if (!StartsFrequency(EditorProtocol::ActingKey(capsule)))
            return;
        if (TotalChannelCount() >= kChannelCount) {
            ErrorBox(context, "GI_AppMess_ChErr_Overflow");
            return;
        }
        const int index = capsule.cell->index;
        if (!AgreesToPushOut(context, indActiveCell::WorkingImage(context), ChannelKind(), index, 1))
            return;
        if (cmcEvMan* bus = context.Bus())
            bus->Send(EvInsertChannel, bank.bank, index);
        // Without a new channel here the record is the next bank's: nothing of it is edited.
        const BankInfo grown = GetBankInfo(bank.bank);
        if (index < grown.first || index >= grown.first + grown.count)
            return;
        record.Reload();
        record.SetInUse(false);
    }
    Apply(FrequencyEditor::Edit(capsule, record, false), record, outcome);
}

void ChannelNumber(KlonraContext& context, cmcCellCapsule& capsule, const BankInfo& bank, bool outsideBank)
{
    const int index = capsule.cell->index;
    capsule.outputText =
        outsideBank ? context.Texts().GetText("GI_NewChTitle")
                    : FormatText("%d-%3d", {std::int64_t{bank.bank + 1}, std::int64_t{index - bank.first + 1}});
}

// The empty channels at the end of a bank that it can give up: not in use and named by none
// of the A, B and E marks.
int TrailingEmpty(const KlonraContext& context, int first, int count)
{
    const int kind = ChannelKind();
    datCh record(indActiveCell::WorkingImage(context));
    int empty = 0;
    for (int channel = first + count - 1; empty < count && channel >= 0 && channel < kChannelCount; --channel) {
        record.Load(kind, channel);
        const int marks = datCh::kAttrByte329 | datCh::kAttrByte330 | datCh::kAttrByte328;
        if (record.IsInUse() || (record.attr & marks) != 0)
            break;
        ++empty;
    }
    return empty;
}

// The channel count of bank b: grown by empty channels behind its last one, or shrunk by its
// own empty channels at the end; the banks behind it move with it.
void BankSize(KlonraContext& context, cmcCellCapsule& capsule, int b, MchCells::Outcome& outcome)
{
    const int total = TotalChannelCount();
    const int count = BankChannelCount(b);
    const int spare = std::max(kChannelCount - total, 0);
    const int first = BankFirstChannel(b);
    const int empty = TrailingEmpty(context, first, count);

    // Stepping stays within what the bank can become. A typed count is held only to the
    // channel total either way, so that one out of reach gets its box below.
    int wanted = count;
    const EditResult result = EditorProtocol::HasTypedText(capsule)
                                  ? IntegerEditor::Edit(capsule, wanted, -kChannelCount, kChannelCount)
                                  : IntegerEditor::Edit(capsule, wanted, count - empty, count + spare, true);
    outcome.answer = result.answer;
    if (!result.changed)
        return;

    int change = wanted - count;
    if (change > spare) {
        ErrorBox(context, "GI_AppMess_ChErr_Overflow");
        change = spare;
    } else if (-change > empty) {
        ErrorBox(context, -change > count ? "GI_AppMess_ChErr_NoCh" : "GI_AppMess_ChErr_NotBlank");
        change = -empty;
    }

    const ImageSpan image = indActiveCell::WorkingImage(context);
    const ImageSpan initial = context.CellHost().ModelInitialImage();
    const int kind = ChannelKind();
    if (change > 0 && !AgreesToPushOut(context, image, kind, first + count, change)) {
        EditorProtocol::Show(capsule, std::to_string(count));
        return;
    }
    int changes = 0;
    for (int k = 0; k < change; ++k)
        RecordShift::ShiftDown(image, initial, kind, first + count, kChannelCount, changes);
    // Each deletion takes the bank's last channel as it stands then: one place further up
    // every time, so that only the bank's own empty channels go and the next bank's stay.
    for (int k = 0; k < -change; ++k)
        RecordShift::ShiftUp(image, initial, kind, first + count - 1 - k, kChannelCount, changes);

    const int resized = std::max(count + change, 0);
    SetBankChannelCount(b, static_cast<std::uint16_t>(resized));
    EditorProtocol::Show(capsule, std::to_string(resized));
    outcome.mask |= indActiveCell::kRedrawSameCellId;
}

void BankText(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, int b, MchCells::Outcome& outcome)
{
    capsule.outputText.clear();
    if (!IsBankIndex(b))
        return;
    // The bank's own record, whatever category the layout gave the cell.
    record.Load(datCh::kKindBank, b);
    bool handled = false;
    if (SegTextCells::DisplayText(context.ValueHost(), capsule, record.name.data(),
                                  static_cast<int>(record.name.size()),
                                  segtext::UserGlyphTable(context.Workspace().WorkingImage()), false, handled)) {
        record.Store();
        if (cmcEvMan* bus = context.Bus())
            bus->PostText(EvBankNodeText, 0, b, BankLabel(indActiveCell::WorkingImage(context), b));
    }
    if (handled)
        outcome.answer = CellAnswer::kPopupOpened;
}

void BankFlag(KlonraContext& context, cmcCellCapsule& capsule, int b, MchCells::Outcome& outcome)
{
    if (!IsBankIndex(b)) {
        capsule.outputText = "----";
        return;
    }
    int value = GetBankFlag(b) ? 1 : 0;
    const EditResult result = ListEditor::Edit(context.ValueHost(), capsule, value, "GI_Sheet_Sel_Misc_OnOff2");
    if (result.changed) {
        SetBankFlag(b, value != 0);
        if (cmcEvMan* bus = context.Bus())
            bus->Post(EvRebuildBankNodes, 0, 0);
    }
    outcome.answer = result.answer;
}

void BankMode(KlonraContext& context, cmcCellCapsule& capsule, MchCells::Outcome& outcome)
{
    const int before = IsBankMode(indActiveCell::WorkingImage(context)) ? 1 : 0;
    int value = before;
    const EditResult result = ListEditor::Edit(context.ValueHost(), capsule, value, "GI_Sheet_Sel_Bank_SelBankFree");
    outcome.answer = result.answer;
    // Choosing the mode already in force keeps the banks as they are laid out.
    if (!result.changed || value == before)
        return;
    ResetBankLayout(indActiveCell::WorkingImage(context), value != 0);
    if (cmcEvMan* bus = context.Bus())
        bus->Send(EvImageReplaced, 0, 0);
    outcome.mask |= indActiveCell::kRedrawAll;
}

// A bank's figure for banks 0..7, the whole for index 8 and what is left of the 128 above.
std::string BankFigure(int index, int ofBank, int ofAll)
{
    if (IsBankIndex(index))
        return std::to_string(ofBank);
    if (index == kBankCount)
        return std::to_string(ofAll);
    if (index > kBankCount)
        return std::to_string(kChannelCount - ofAll);
    return {};
}

} // namespace

void MchCells::GreyWhenIdle(cmcCellCapsule& capsule, bool idle)
{
    if (idle && capsule.paintCanvas != nullptr)
        capsule.paintCanvas->SetTextColor(platform::kIgnoredTextColor);
}

bool MchCells::Run(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, const BankInfo& bank,
                   bool outsideBank, Outcome& outcome)
{
    if (ListFieldCell(context, capsule, record, outcome))
        return true;
    const int index = capsule.cell->index;
    switch (capsule.cell->cellId) {
    case CL_Mch_No:
        ChannelNumber(context, capsule, bank, outsideBank);
        return true;
    case CL_Mch_Atr: {
        record.Reload();
        const EditResult result = AttributeEditor::Edit(context.ValueHost(), capsule, record.attr);
        Apply(result, record, outcome);
        if (result.changed)
            outcome.mask |= indActiveCell::kRedrawSameCellId;
        return true;
    }
    case CL_Mch_FreqR:
        ReceiveFrequency(context, capsule, record, bank, outsideBank, outcome);
        return true;
    case CL_Mch_FreqT:
        GreyWhenIdle(capsule, (record.inhibit & 2) != 0);
        Apply(FrequencyEditor::Edit(capsule, record, true), record, outcome);
        return true;
    case CL_Mch_CTone_R:
    case CL_Mch_CTone_T:
        Apply(ToneEditor::Edit(context.ValueHost(), capsule, record.rxTone, record.txTone,
                               capsule.cell->cellId == CL_Mch_CTone_T),
              record, outcome);
        return true;
    case CL_Mch_Text: {
        bool handled = false;
        if (SegTextCells::DisplayText(context.ValueHost(), capsule, record.name.data(),
                                      static_cast<int>(record.name.size()),
                                      segtext::UserGlyphTable(context.Workspace().WorkingImage()), false, handled))
            record.Store();
        if (handled)
            outcome.answer = CellAnswer::kPopupOpened;
        return true;
    }
    case CL_Mch_Scan:
        Apply(BitFieldEditor::Edit(context.ValueHost(), capsule, record.scan, 1, 10, 2), record, outcome);
        return true;
    case CL_Mch_Scrm_Code:
        Apply(IntegerEditor::Edit(capsule, record.scrCode, 1, 255), record, outcome);
        return true;
    case CL_Mch_2Tone:
        Apply(ListEditor::EditTyped(context.ValueHost(), capsule, record.twoToneNo, "GI_Sheet_Sel_Mch_2Tone", Flex0),
              record, outcome);
        return true;
    case CL_Mch_Rpt_C:
        Apply(ListEditor::EditTyped(context.ValueHost(), capsule, record.rptCode, "GI_Sheet_Sel_RxC_AbcCode", Flex1),
              record, outcome);
        return true;
    case CL_Mch_Stn_C:
        Apply(ListEditor::EditTyped(context.ValueHost(), capsule, record.stnCode, "GI_Sheet_Sel_RxC_AbcCode", Flex1),
              record, outcome);
        return true;
    case CL_Mch_Id_C:
        Apply(ListEditor::EditTyped(context.ValueHost(), capsule, record.idCode, "GI_Sheet_Sel_RxC_AbcCode", Flex1),
              record, outcome);
        return true;
    case CL_Mch_RxCNo:
        Apply(BitFieldEditor::Edit(context.ValueHost(), capsule, record.rxCodeNo, 1, 8, 0), record, outcome);
        return true;
    case CL_Mch_RxCNo2:
        Apply(BitFieldEditor::Edit(context.ValueHost(), capsule, record.rxCodeNo, 1, 10, 2), record, outcome);
        return true;

    case CL_Bank_SelBankFree:
        BankMode(context, capsule, outcome);
        return true;
    case CL_Bank_DaruZuvev:
        capsule.outputText = "Non";
        return true;
    case CL_Bank_UsedQty: {
        const int used = IsBankMode(indActiveCell::WorkingImage(context))
                             ? CountValidChannels(context.Workspace(), 4 * index, 4 * index + 3)
                             : -1;
        capsule.outputText = used >= 0 ? std::to_string(used) : "---";
        return true;
    }
    case CL_Bank_UsedTotal:
        capsule.outputText = std::to_string(CountValidChannels(context.Workspace(), 0, kChannelCount - 1));
        return true;
    case CL_Bank_UsedLeft:
        capsule.outputText =
            std::to_string(kChannelCount - CountValidChannels(context.Workspace(), 0, kChannelCount - 1));
        return true;
    case CL_Mch_BankText:
        BankText(context, capsule, record, index, outcome);
        return true;
    case CL_Mch_DaruZuvev:
        BankFlag(context, capsule, index, outcome);
        return true;
    case CL_Mch_Bank:
        capsule.outputText = BankFigure(index, BankChannelCount(index), TotalChannelCount());
        if (IsBankIndex(index))
            BankSize(context, capsule, index, outcome);
        return true;
    case CL_Mch_UsedCHs:
        capsule.outputText = BankFigure(index, BankValidChannelCount(index), TotalValidChannelCount());
        return true;
    default:
        return false;
    }
}

} // namespace klonra
