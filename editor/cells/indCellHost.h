#pragma once
#include "core/ImageSpan.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace klonra {

class cmcCellCapsule;
class datCh;

// What the cell behaviour asks of the program around it: the document and its commands, the
// sheets, the main window's menu and the commands later stages carry out. The application
// object is the host; tests give the behaviour a fake one, so cells run on an image alone.
class indCellHost {
public:
    virtual ~indCellHost() = default;

    // Document and file commands.
    virtual int NewFile() = 0;
    virtual int OpenFile() = 0;
    virtual int LoadFile(std::string path) = 0;
    virtual int SaveFile(std::string path) = 0;
    virtual int SaveFileAs() = 0;
    virtual bool IsUntitled() const = 0;
    virtual std::string FilePath() const = 0;
    virtual const std::string& Folder() const = 0;
    virtual bool IsModified() = 0;
    virtual void ScheduleWarningCheck() = 0;

    // Sheets and the main window.
    virtual void OpenSheetByName(const std::string& sheetName) = 0;
    virtual void CloseSheet() = 0;
    // Whether a sheet is open and may be printed.
    virtual bool CurrentSheetPrintable() const = 0;
    virtual void CloseMainWindow() = 0;
    virtual QWidget* MainWindow() const = 0;
    virtual void ToggleToolBar() = 0;
    // The number of items under the main menu's edit item; -1 without one.
    virtual int EditMenuItemCount() const = 0;
    // The main menu object (the host of the items an EvRebuildSubmenu adds), or none.
    virtual void* MainMenuObject() const = 0;

    // Commands of their own windows.
    virtual void OpenComPortDialog() = 0;
    virtual void OpenHelpFile(const std::string& path) = 0;
    virtual void PrintSheets(bool all) = 0;
    virtual void CloneRead() = 0;
    virtual void StartCloneWrite() = 0;
    virtual void CloneInfo() = 0;
    virtual void ChangeModel(int modelType, bool ask) = 0;

    // The channel commands of the pop-up menu (Copy .. Insert) on the record, over the indexes
    // low..high (the bank's channels for memory channels).
    virtual void ChannelCommand(int command, cmcCellCapsule& capsule, datCh& record, int low, int high, int bank) = 0;
    // The 52 data bytes of the last clone information answer (empty before one came).
    virtual const std::vector<std::uint8_t>& LastInformation() const = 0;
    // Whether the channel clipboard holds records of the kind.
    virtual bool ClipboardHolds(int kind) const = 0;
    // The initial image of the current model type: where blank records come from.
    virtual ImageSpan ModelInitialImage() = 0;
};

} // namespace klonra
