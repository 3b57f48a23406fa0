#include "editor/cells/indActiveCell.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/TextFormat.h"
#include "core/TextRoutines.h"
#include "core/cmcGTex.h"
#include "core/cmcRecent.h"
#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "core/cmcWorkspace.h"
#include "core/datCh.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "editor/cells/ChannelPutBack.h"
#include "editor/cells/CommonCells.h"
#include "editor/cells/FiveToneCells.h"
#include "editor/cells/KeyDispCells.h"
#include "editor/cells/MchCells.h"
#include "editor/cells/SignalCells.h"
#include "editor/cells/indCellHost.h"
#include "platform/Canvas.h"
#include "platform/Fatal.h"
#include "platform/ProgramPath.h"

#include <QRect>

#include <optional>
#include <string>

namespace klonra {

namespace {

void SetFlag(cmcCellObj& cell, std::uint8_t flag, bool on)
{
    cell.cellFlags = static_cast<std::uint8_t>(on ? cell.cellFlags | flag : cell.cellFlags & ~flag);
}

void Send(const KlonraContext& context, int event, std::intptr_t pointer = 0, std::intptr_t integer = 0)
{
    if (cmcEvMan* bus = context.Bus())
        bus->Send(static_cast<std::uint8_t>(event), pointer, integer);
}

// The command cells of the menus, the tool bar and the tree. True when the cell has a case.
bool CommandCell(KlonraContext& context, cmcCellCapsule& capsule, bool execute)
{
    cmcCellObj& cell = *capsule.cell;
    indCellHost& host = context.CellHost();
    indEnviron& settings = context.Settings();
    switch (cell.cellId) {
    case CL_Menu_File_New:
        if (execute)
            host.NewFile();
        return true;
    case CL_Menu_File_Open:
        if (execute)
            host.OpenFile();
        return true;
    case CL_Menu_File_Save:
        if (execute) {
            if (host.IsUntitled())
                host.SaveFileAs();
            else
                host.SaveFile(host.FilePath());
        }
        return true;
    case CL_Menu_File_SaveAs:
        if (execute)
            host.SaveFileAs();
        return true;
    case CL_Menu_File_Print_Current:
        SetFlag(cell, cmcCellObj::kFlag2, !host.CurrentSheetPrintable());
        if (execute && host.CurrentSheetPrintable())
            host.PrintSheets(false);
        return true;
    case CL_Menu_File_Print_All:
        if (execute)
            host.PrintSheets(true);
        return true;
    case CL_Menu_File_Recent: {
        cmcRecent& recent = settings.Recent;
        const std::string name = recent.DisplayName(cell.index, host.Folder());
        if (name.empty()) {
            SetFlag(cell, cmcCellObj::kFlag2, true);
            SetFlag(cell, cmcCellObj::kFlag1, cell.index != 0);
        } else {
            // An "&" of the path is shown as itself, not taken for the accelerator's mark.
            std::string shown;
            for (const char c : name)
                shown += c == '&' ? std::string("&&") : std::string(1, c);
            cell.SetDispText("&" + std::to_string(cell.index + 1) + " " + shown);
            SetFlag(cell, cmcCellObj::kFlag3, true);
            if (execute) {
                // A copy: loading puts the path at the top of the list, moving the entries.
                const std::string path = recent.Entries()[static_cast<std::size_t>(cell.index)];
                host.LoadFile(path);
            }
        }
        return true;
    }
    case CL_Menu_File_Exit:
        if (execute)
            host.CloseMainWindow();
        return true;
    case CL_Menu_Edit_Top:
        // An empty edit menu gets the no-item entry.
        if (host.EditMenuItemCount() == 0) {
            if (cmcEvMan* bus = context.Bus())
                bus->PostText(EvRebuildSubmenu, reinterpret_cast<std::intptr_t>(host.MainMenuObject()),
                              CL_Menu_Edit_Top, "GI_PMenu_NoItem");
        }
        return true;
    case CL_Menu_View_FontSize:
        SetFlag(cell, cmcCellObj::kFlag0, settings.FontSize == cell.index);
        if (execute) {
            settings.FontSize = cell.index;
            host.CloseSheet(); // the heartbeat opens it again in the new size
        }
        return true;
    case CL_Menu_View_ToolBar:
        SetFlag(cell, cmcCellObj::kFlag0, settings.Toolbar == 1);
        if (execute)
            host.ToggleToolBar();
        return true;
    case CL_Menu_Port_Com:
        SetFlag(cell, cmcCellObj::kFlag0, settings.ComPort == cell.index);
        if (execute) {
            settings.ComPort = cell.index;
            Send(context, EvRefreshMenusAndBar);
        }
        return true;
    case CL_Menu_Port_Usb:
        SetFlag(cell, cmcCellObj::kFlag0, settings.ComPort > 4);
        if (execute) {
            host.OpenComPortDialog();
            Send(context, EvRefreshMenusAndBar);
        }
        return true;
    case CL_Menu_Port_SpeedHigh:
        SetFlag(cell, cmcCellObj::kFlag0, settings.ComSpeedHigh == cell.index);
        if (execute) {
            settings.ComSpeedHigh = cell.index;
            Send(context, EvRefreshMenusAndBar); // a tool-bar button for the speed follows too
        }
        return true;
    case CL_Menu_Clone_Read:
        if (execute)
            host.CloneRead();
        return true;
    case CL_Menu_Clone_Write:
        if (execute)
            host.StartCloneWrite();
        return true;
    case CL_Menu_Clone_Info:
        if (execute)
            host.CloneInfo();
        return true;
    case CL_Model_Lmr:
    case CL_Model_Pmr: {
        const int type = cell.cellId == CL_Model_Lmr ? 0 : 1;
        SetFlag(cell, cmcCellObj::kFlag0, settings.ModelType == type);
        if (execute)
            host.ChangeModel(type, true);
        return true;
    }
    case CL_Help_About:
        if (execute) {
            if (cmcEvMan* bus = context.Bus())
                bus->Post(EvShowAbout, 0, 0);
        }
        return true;
    case CL_Help_Contents:
        if (execute)
            host.OpenHelpFile(platform::ProgramFolder() + "/" + context.Texts().GetText("GI_Sys_MyHelpFile"));
        return true;
    case CL_PMenu_NoItem:
        SetFlag(cell, cmcCellObj::kFlag2, true);
        if (host.EditMenuItemCount() != 1)
            SetFlag(cell, cmcCellObj::kFlag1, true);
        return true;
    case CallSheet:
        if (execute && !cell.text.empty())
            host.OpenSheetByName(cell.text);
        return true;
    default:
        return false;
    }
}

// The pop-up menu items' states, on the record of the cell the menu belongs to.
bool PopupCell(KlonraContext& context, cmcCellCapsule& capsule, int kind, const BankInfo& bank, bool outsideBank)
{
    cmcCellObj& cell = *capsule.cell;
    const cmcCellObj* menuOwner = capsule.context != nullptr ? capsule.context->cell : nullptr;
    const int index = menuOwner != nullptr ? menuOwner->index : cell.index;
    const bool channels = menuOwner != nullptr && menuOwner->category == CT_Mch;
    const bool codes = kind == 7 || kind == 10; // entry 0 of the 17-byte codes is not a code
    bool disabled = false;
    switch (cell.cellId) {
    case CL_PMenu_Paste:
        disabled = kind == 0 || !context.CellHost().ClipboardHolds(kind);
        [[fallthrough]];
    case CL_PMenu_Copy:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
        disabled = disabled || (channels && outsideBank) || (codes && index == 0);
        break;
    case CL_PMenu_CarryUp:
        disabled = index <= KindFirstIndex(kind) || index > KindLastIndex(kind) ||
                   (channels && (index <= bank.first || outsideBank)) || (codes && index == 0);
        break;
    case CL_PMenu_CarryDown:
        disabled = index < KindFirstIndex(kind) || index >= KindLastIndex(kind) ||
                   (channels && (index >= bank.last || outsideBank)) || (codes && index == 0);
        break;
    case CL_PMenu_Edit:
    case CL_PMenu_Insert:
        // Always offered: their state is whatever the menu gave them.
        break;
    default:
        return false;
    }
    // A disabled state set here adds to one already set.
    if (disabled)
        SetFlag(cell, cmcCellObj::kFlag2, true);
    return true;
}

// Bytes first..last of the information answer as text: characters outside 32..126 shown as
// blanks, trailing blanks cut.
std::string InformationText(const std::vector<std::uint8_t>& bytes, std::size_t first, std::size_t last)
{
    std::string text;
    for (std::size_t i = first; i <= last && i < bytes.size(); ++i)
        text += IsPrintable(bytes[i]) ? static_cast<char>(bytes[i]) : ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The cells of the clone information sheet, on the last information answer.
bool CloneInfoCell(KlonraContext& context, cmcCellCapsule& capsule)
{
    const std::vector<std::uint8_t>& info = context.CellHost().LastInformation();
    auto byte = [&info](std::size_t n) -> int { return n < info.size() ? info[n] : 0; };
    auto bit = [&](std::size_t n, int b) { return (byte(n) >> b & 1) != 0; };
    cmcGTex& table = context.Texts();
    switch (capsule.cell->cellId) {
    case CL_CloneInfo_Model:
        capsule.outputText = table.GetLine("GI_AppInd_Model", byte(48) & 1);
        return true;
    case CL_CloneInfo_Revision:
        capsule.outputText = FormatText("%d.%d", {std::int64_t{byte(34) >> 4}, std::int64_t{byte(34) & 0x0F}});
        return true;
    case CL_CloneInfo_Comment1:
        capsule.outputText = InformationText(info, 2, 17);
        return true;
    case CL_CloneInfo_Comment2:
        capsule.outputText = InformationText(info, 18, 33);
        return true;
    case CL_CloneInfo_Option: {
        std::string lines;
        auto add = [&](const char* key) { lines += table.GetText(key) + "\n"; };
        if (bit(46, 5))
            add(bit(46, 4) ? "GI_Mess_CloneInfo_Opt_Xu47" : "GI_Mess_CloneInfo_Opt_Xu46");
        if (bit(45, 1) && !bit(45, 0) && !bit(45, 2))
            add(bit(46, 2) ? "GI_Mess_CloneInfo_Opt_Xu48" : "GI_Mess_CloneInfo_Opt_Xu42");
        if (bit(46, 1))
            add("GI_Mess_CloneInfo_Opt_Xu40");
        if (bit(45, 0) && !bit(45, 1) && !bit(45, 2))
            add("GI_Mess_CloneInfo_Opt_Xu45");
        capsule.outputText = lines;
        return true;
    }
    case CL_CloneInfo_OverVolt:
        capsule.outputText = bit(49, 5) ? table.GetText("GI_Mess_CloneInfo_OverVolt") : std::string();
        return true;
    default:
        return false;
    }
}

constexpr platform::TColor kPillarGrey = 0x808080;

// The grey separator of the bit-field editor: the lower part of the cell being painted, and
// only its own cell.
void QuarterPillar(cmcCellCapsule& capsule)
{
    if (capsule.paintCanvas == nullptr || capsule.rect == nullptr || capsule.context == nullptr)
        return;
    QRect area = *capsule.rect;
    area.setTop(area.top() + area.height() * 3 / 10);
    capsule.paintCanvas->FillRect(area, kPillarGrey);
}

// The cases of the cell ids: commands, pop-up items, channel numbers here, the channel and
// bank cells of their own. The outcome takes the answer for the sheet and added repaint bits.
bool CellCase(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, int kind, const BankInfo& bank,
              bool outsideBank, bool execute, MchCells::Outcome& outcome)
{
    if (MchCells::Run(context, capsule, record, bank, outsideBank, outcome) ||
        CommonCells::Run(context, capsule, outcome) || KeyDispCells::Run(context, capsule, outcome.answer) ||
        SignalCells::Run(context, capsule, record, outcome) || FiveToneCells::Run(context, capsule, record, outcome))
        return true;
    cmcCellObj& cell = *capsule.cell;
    switch (cell.cellId) {
    case CL_Misc_ChNo_0Base:
        capsule.outputText = std::to_string(cell.index);
        return true;
    case CL_Misc_ChNo_1Base:
        capsule.outputText = std::to_string(cell.index + 1);
        return true;
    case Flex0:
    case Flex1:
    case FlexDtcs:
    case FlexKeyOpt:
        capsule.outputText = cell.GetDispText();
        return true;
    case CL_Misc_QuarterPillar:
        QuarterPillar(capsule);
        return true;
    case CL_Check_User_Tone_Encode:
        // The user-tone node is marked when any user tone's decode range is.
        for (int tone = 0; tone < 15; ++tone) {
            if (indActiveCell::CellHasWarning(context, CT_UserTone, CL_UTone_Dec_Low, tone) ||
                indActiveCell::CellHasWarning(context, CT_UserTone, CL_UTone_Dec_High, tone)) {
                capsule.flags = static_cast<std::uint8_t>(capsule.flags | cmcCellCapsule::kWarning);
                break;
            }
        }
        return true;
    default:
        break;
    }
    return PopupCell(context, capsule, kind, bank, outsideBank) || CloneInfoCell(context, capsule) ||
           CommandCell(context, capsule, execute);
}

// Where a run stands: the record the cell edits (of the context cell for a pop-up menu item),
// its data kind (0: none) and the bank the cell belongs to.
struct Frame {
    const cmcCellObj& recordCell;
    int kind;
    BankInfo bank;
    bool outsideBank;
};

Frame FrameOf(const cmcCellCapsule& capsule)
{
    const cmcCellObj& cell = *capsule.cell;
    const cmcCellObj& recordCell =
        cell.category == CT_PopupMenu && capsule.context != nullptr && capsule.context->cell != nullptr
            ? *capsule.context->cell
            : cell;
    const int kind = recordCell.category == CT_NoCategory ? 0 : DataKindOfCategory(recordCell.category);
    const BankInfo bank = GetCurrentBankInfo();
    return {recordCell, kind, bank, recordCell.index > bank.last || bank.count == 0};
}

// Nothing shown and no marks yet; the record loaded.
void StartFresh(cmcCellCapsule& capsule, datCh& record, const Frame& frame)
{
    capsule.outputText.clear();
    capsule.flags = static_cast<std::uint8_t>(capsule.flags & ~(cmcCellCapsule::kWarning | cmcCellCapsule::kError));
    if (frame.kind != 0)
        record.Load(frame.kind, frame.recordCell.index);
}

// The jump request points at the cell itself until a cell asks for another.
void AimJumpAtCell(cmcCellCapsule& capsule)
{
    const cmcCellObj& cell = *capsule.cell;
    capsule.request.jump = 0;
    capsule.request.category = cell.category;
    capsule.request.cellId = cell.cellId;
    capsule.request.index = cell.index;
    capsule.request.repeatKey = 0;
}

// A double click is Enter, and so is Edit from the pop-up menu; the channel commands of the
// pop-up menu run on the record's range. True when a channel command took the run.
bool TakeClickOrPopupCommand(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, const Frame& frame)
{
    if (capsule.eventCode == cmcCellCapsule::kClickSelected)
        capsule.eventCode = cmcCellCapsule::kExecute;
    if (capsule.popupCommand == CL_PMenu_Edit) {
        capsule.eventCode = cmcCellCapsule::kExecute;
        capsule.popupCommand = 0;
        return false;
    }
    if (capsule.popupCommand < CL_PMenu_Copy || capsule.popupCommand > CL_PMenu_Insert || frame.kind == 0)
        return false;
    const bool channels = frame.recordCell.category == CT_Mch;
    const int low = channels ? frame.bank.first : KindFirstIndex(frame.kind);
    const int high = channels ? frame.bank.last : KindLastIndex(frame.kind);
    context.CellHost().ChannelCommand(capsule.popupCommand, capsule, record, low, high, frame.bank.bank);
    return true;
}

// Typing on any field of an empty channel lands in its receive frequency; channels outside
// the bank show nothing. True when the run jumps to the receive frequency instead.
bool SendEmptyChannelToFrequency(cmcCellCapsule& capsule, const datCh& record, const Frame& frame)
{
    const cmcCellObj& cell = *capsule.cell;
    if (cell.category != CT_Mch)
        return false;
    const int key = capsule.eventCode;
    bool jump = false;
    if (!record.IsInUse() && cell.cellId != CL_Mch_Atr && key <= 127) {
        capsule.outputText.clear();
        jump = cell.cellId != CL_Mch_FreqR;
    } else if (frame.outsideBank) {
        // The receive frequency of the row behind the bank makes the bank's new channel.
        capsule.outputText.clear();
        jump = key <= 127 && cell.cellId != CL_Mch_FreqR;
    }
    if (jump) {
        capsule.request.jump = 1;
        capsule.request.category = cell.category;
        capsule.request.cellId = CL_Mch_FreqR;
        capsule.request.index = cell.index;
        capsule.request.repeatKey = key;
    }
    return jump;
}

// The cell's own case; a cell id without one shows that it is not done yet.
void RunCellCase(KlonraContext& context, cmcCellCapsule& capsule, datCh& record, const Frame& frame, bool execute,
                 MchCells::Outcome& outcome)
{
    const cmcCellObj& cell = *capsule.cell;
    if (!CellCase(context, capsule, record, frame.kind, frame.bank, frame.outsideBank, execute, outcome) &&
        cell.cellId != CL_Null && cell.cellId != CL_NoCellId)
        capsule.outputText = std::to_string(cell.cellId) + " *Yet*";
}

// The sheet repaints the cell, a record's cells their whole row, and what the cell's case added.
void AskForRepaint(cmcCellCapsule& capsule, const Frame& frame, int executeFlag, int addedMask)
{
    int mask = indActiveCell::kRedrawSameCell | addedMask;
    if (frame.kind != 0)
        mask |= indActiveCell::kRedrawSameIndex;
    if (executeFlag != 0 && capsule.redrawCallback != nullptr)
        capsule.redrawCallback(capsule.redrawData, capsule, mask);
}

// A change restarts the warning check and updates the modified state.
void NoteChange(KlonraContext& context, const cmcCellCapsule& capsule)
{
    if (capsule.eventCode == 0 && capsule.inputKind == InputKind::kNone && capsule.popupCommand == 0)
        return;
    context.CellHost().ScheduleWarningCheck();
    context.CellHost().IsModified();
}

} // namespace

CellAnswer indActiveCell::cellBehaviour(void* data, cmcCellCapsule& capsule, int executeFlag)
{
    if (capsule.cell == nullptr)
        return CellAnswer::kDone;
    // The data word is the context the behaviour was registered with: every sheet, menu, tool
    // bar, tree and pop-up hands in the program's.
    if (data == nullptr)
        platform::Fatal("The cell behaviour has no context.");
    KlonraContext& context = *static_cast<KlonraContext*>(data);
    const Frame frame = FrameOf(capsule);
    datCh record(WorkingImage(context));
    std::optional<ChannelPutBack> channelsBefore;
    if (executeFlag != 0)
        channelsBefore.emplace(WorkingImage(context));
    StartFresh(capsule, record, frame);
    AimJumpAtCell(capsule);
    const bool handled =
        TakeClickOrPopupCommand(context, capsule, record, frame) || SendEmptyChannelToFrequency(capsule, record, frame);
    const bool execute = executeFlag != 0 && capsule.eventCode == cmcCellCapsule::kExecute;
    MchCells::Outcome outcome;
    if (!handled)
        RunCellCase(context, capsule, record, frame, execute, outcome);
    if (channelsBefore)
        channelsBefore->Apply(context.CellHost().ModelInitialImage(), context.Workspace().ModelType());
    AskForRepaint(capsule, frame, executeFlag, outcome.mask);
    NoteChange(context, capsule);
    return outcome.answer;
}

std::uint8_t indActiveCell::EvaluateCellMarks(KlonraContext& context, int category, int cellId, int index)
{
    cmcCellObj cell;
    cell.category = category;
    cell.cellId = cellId;
    cell.index = index;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    cellBehaviour(&context, capsule, 0);
    return capsule.flags & (cmcCellCapsule::kWarning | cmcCellCapsule::kError);
}

bool indActiveCell::CellHasWarning(KlonraContext& context, int category, int cellId, int index)
{
    return (EvaluateCellMarks(context, category, cellId, index) & cmcCellCapsule::kWarning) != 0;
}

CellAnswer indActiveCell::ExecuteCell(KlonraContext& context, cmcCellObj& cell, int key, QWidget* owner)
{
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.owner = owner;
    capsule.eventCode = key;
    return cellBehaviour(&context, capsule, 1);
}

std::uint8_t indActiveCell::EvaluateCell(KlonraContext& context, cmcCellObj& cell, QWidget* owner,
                                         cmcCellCapsule* capsuleContext)
{
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.owner = owner;
    capsule.context = capsuleContext;
    cellBehaviour(&context, capsule, 0);
    return capsule.flags;
}

ImageSpan indActiveCell::WorkingImage(const KlonraContext& context)
{
    return WorkingImageOf(context.Workspace());
}

} // namespace klonra
