#include "editor/cells/indActiveCell.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcRecent.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/app/indEnviron.h"
#include "editor/cells/indCellHost.h"
#include "platform/ProgramPath.h"

#include <string>

namespace {

void SetFlag(cmcCellObj& cell, std::uint8_t flag, bool on)
{
    cell.cellFlags = static_cast<std::uint8_t>(on ? cell.cellFlags | flag : cell.cellFlags & ~flag);
}

void Send(int event, std::intptr_t pointer = 0, std::intptr_t integer = 0)
{
    if (cmcEvMan* bus = EventBus())
        bus->Send(static_cast<std::uint8_t>(event), pointer, integer);
}

// The command cells of the menus, the tool bar and the tree. True when the cell has a case.
bool CommandCell(cmcCellCapsule& capsule, bool execute)
{
    cmcCellObj& cell = *capsule.cell;
    indCellHost& host = CellHost();
    indEnviron& settings = Environ();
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
            if (cmcEvMan* bus = EventBus())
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
            Send(EvRefreshMenusAndBar);
        }
        return true;
    case CL_Menu_Port_Usb:
        SetFlag(cell, cmcCellObj::kFlag0, settings.ComPort > 4);
        if (execute) {
            host.OpenComPortDialog();
            Send(EvRefreshMenusAndBar);
        }
        return true;
    case CL_Menu_Port_SpeedHigh:
        SetFlag(cell, cmcCellObj::kFlag0, settings.ComSpeedHigh == cell.index);
        if (execute) {
            settings.ComSpeedHigh = cell.index;
            Send(EvRefreshMenusAndBar); // a tool-bar button for the speed follows too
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
            if (cmcEvMan* bus = EventBus())
                bus->Post(EvShowAbout, 0, 0);
        }
        return true;
    case CL_Help_Contents:
        if (execute)
            host.OpenHelpFile(platform::ProgramFolder() + "/" + TextTable().GetText("GI_Sys_MyHelpFile"));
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

} // namespace

std::uint8_t indActiveCell::cellBehaviour(void*, cmcCellCapsule& capsule, int executeFlag)
{
    if (capsule.cell == nullptr)
        return kDone;
    capsule.outputText.clear();
    capsule.flags = static_cast<std::uint8_t>(capsule.flags & ~(cmcCellCapsule::kWarning | cmcCellCapsule::kError));
    if (capsule.eventCode == cmcCellCapsule::kClickSelected)
        capsule.eventCode = cmcCellCapsule::kExecute;
    const bool execute = executeFlag != 0 && capsule.eventCode == cmcCellCapsule::kExecute;
    cmcCellObj& cell = *capsule.cell;
    if (!CommandCell(capsule, execute) && cell.cellId != CL_Null && cell.cellId != CL_NoCellId)
        capsule.outputText = std::to_string(cell.cellId) + " *Yet*";
    if (capsule.eventCode != 0 || capsule.inputKind != 0 || capsule.popupCommand != 0) {
        CellHost().ScheduleWarningCheck();
        CellHost().IsModified();
    }
    return kDone;
}

std::uint8_t indActiveCell::ExecuteCell(cmcCellObj& cell, int key, QWidget* owner)
{
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.owner = owner;
    capsule.eventCode = key;
    return cellBehaviour(nullptr, capsule, 1);
}

std::uint8_t indActiveCell::EvaluateCell(cmcCellObj& cell, QWidget* owner, cmcCellCapsule* context)
{
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.owner = owner;
    capsule.context = context;
    cellBehaviour(nullptr, capsule, 0);
    return capsule.flags;
}
