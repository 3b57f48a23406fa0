/*
 * Implements the host interface of the cell behaviour without windows or files, so that a test can
 * see which commands were asked for. Action methods turn their name and arguments into one string
 * and pass it to `Did`, which appends it to `commands` in call order. State queries such as
 * `IsUntitled` or `ClipboardHolds` answer from public fields, which a test sets before it runs the
 * behaviour.
 */
#pragma once
// A stand-in for the program around the cell behaviour: it records the commands it is asked
// to carry out, and gives an initial image with every record blank.
#include "core/cmcWorkspace.h"
#include "editor/cells/indCellHost.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace klonra;

namespace celltest {

using Commands = std::vector<std::string>;

class FakeCellHost final : public indCellHost {
public:
    int NewFile() override { return Did("NewFile"); }
    int OpenFile() override { return Did("OpenFile"); }
    int LoadFile(std::string path) override { return Did("LoadFile " + path); }
    int SaveFile(std::string path) override { return Did("SaveFile " + path); }
    int SaveFileAs() override { return Did("SaveFileAs"); }
    bool IsUntitled() const override { return untitled; }
    std::string FilePath() const override { return untitled ? folder + "/Untitled" : folder + "/radio.kcl"; }
    const std::string& Folder() const override { return folder; }
    bool IsModified() override { return Did("IsModified") != 0; }
    void ScheduleWarningCheck() override { Did("ScheduleWarningCheck"); }
    void OpenSheetByName(const std::string& sheetName) override { Did("OpenSheetByName " + sheetName); }
    void CloseSheet() override { Did("CloseSheet"); }
    bool CurrentSheetPrintable() const override { return printable; }
    void CloseMainWindow() override { Did("CloseMainWindow"); }
    QWidget* MainWindow() const override { return nullptr; }
    void ToggleToolBar() override { Did("ToggleToolBar"); }
    int EditMenuItemCount() const override { return editItems; }
    void* MainMenuObject() const override { return nullptr; }
    void OpenComPortDialog() override { Did("OpenComPortDialog"); }
    void OpenHelpFile(const std::string& path) override { Did("OpenHelpFile " + path); }
    void PrintSheets(bool all) override { Did(all ? "PrintSheets all" : "PrintSheets current"); }
    void CloneRead() override { Did("CloneRead"); }
    void StartCloneWrite() override { Did("StartCloneWrite"); }
    void CloneInfo() override { Did("CloneInfo"); }
    void ChangeModel(int modelType, bool ask) override
    {
        // Model type 1 with `ask` set is recorded as "ChangeModel 1 ask"; without it the entry
        // ends after the number.
        Did("ChangeModel " + std::to_string(modelType) + (ask ? " ask" : ""));
    }
    void ChannelCommand(int command, cmcCellCapsule&, datCh&, int low, int high, int bank) override
    {
        // Command 2 with low 0, high 9 and bank 1 gives "ChannelCommand 2 0..9 bank 1". The
        // capsule and channel are neither recorded nor changed.
        Did("ChannelCommand " + std::to_string(command) + " " + std::to_string(low) + ".." + std::to_string(high) +
            " bank " + std::to_string(bank));
    }
    bool ClipboardHolds(int kind) const override { return kind == clipboardKind; }
    // The span points into `initial` itself, so it must not outlive this host, and bytes written
    // through it stay changed for later calls.
    ImageSpan ModelInitialImage() override { return ImageSpan(initial.data(), initial.size()); }
    const std::vector<std::uint8_t>& LastInformation() const override { return information; }

    // The commands asked for, the bookkeeping of every run left out.
    std::vector<std::string> commands;
    bool untitled = false;
    bool printable = true;
    int editItems = 1;
    // `ClipboardHolds` compares for equality, so exactly one kind is reported as present at a
    // time, kind 0 unless a test changes it.
    int clipboardKind = 0;
    std::vector<std::uint8_t> information;
    std::string folder = "/docs";
    // The initial image: every channel empty.
    std::array<std::uint8_t, cmcWorkspace::kImageSize> initial{};

private:
    int Did(const std::string& what)
    {
        // Entries for these two would sit between the real commands and upset a comparison of the
        // whole list.
        if (what != "IsModified" && what != "ScheduleWarningCheck")
            commands.push_back(what);
        // The file commands hand this zero to their caller, and `IsModified` turns it into false,
        // so the document counts as unmodified whatever ran before.
        return 0;
    }
};

} // namespace celltest
