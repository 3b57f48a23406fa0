// The command cells through the one evaluator, on a stand-in host that records what it is
// asked to do: no window, no main object.
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/app/indEnviron.h"
#include "editor/cells/indActiveCell.h"
#include "editor/cells/indCellHost.h"
#include "platform/ProgramPath.h"
#include "tests/support/FakePlatformTest.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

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
        Did("ChangeModel " + std::to_string(modelType) + (ask ? " ask" : ""));
    }

    // The commands asked for, the bookkeeping of every run left out.
    std::vector<std::string> commands;
    bool untitled = false;
    bool printable = true;
    int editItems = 1;
    std::string folder = "/docs";

private:
    int Did(const std::string& what)
    {
        if (what != "IsModified" && what != "ScheduleWarningCheck")
            commands.push_back(what);
        return 0;
    }
};

class indActiveCellTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", dir_.path().toStdString().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir_.path().toStdString().c_str(), 1);
        settings_ = std::make_unique<indEnviron>("Klonra cell test", "Software\\Ovek\\Klonra", 1024, 768);
        Globals().environ = settings_.get();
        Globals().cellHost = &host_;
        table_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
        CoreContext().textTable = &table_;
        CoreContext().eventBus = &bus_;
    }
    void TearDown() override
    {
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
        Globals().cellHost = nullptr;
        Globals().environ = nullptr;
        settings_.reset();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // The cell of a definition, run with the execute key; the commands it asked for.
    std::vector<std::string> Execute(const std::string& definition)
    {
        host_.commands.clear();
        cmcCellObj cell;
        cell.Parse(definition, nullptr, nullptr, false);
        indActiveCell::ExecuteCell(cell, cmcCellCapsule::kExecute);
        return host_.commands;
    }
    // The cell evaluated: its flags Flag0 to Flag3.
    std::uint8_t Flags(const std::string& definition, std::string* display = nullptr)
    {
        cmcCellObj cell;
        cell.Parse(definition, nullptr, nullptr, false);
        indActiveCell::EvaluateCell(cell, nullptr);
        if (display != nullptr)
            *display = cell.GetDispText();
        return cell.cellFlags & (cmcCellObj::kFlag0 | cmcCellObj::kFlag1 | cmcCellObj::kFlag2 | cmcCellObj::kFlag3);
    }

    QTemporaryDir dir_;
    std::unique_ptr<indEnviron> settings_;
    FakeCellHost host_;
    cmcGTex table_;
    cmcEvMan bus_;
};

using Commands = std::vector<std::string>;

TEST_F(indActiveCellTest, EachCommandReachesItsOperation)
{
    struct Case {
        const char* cell;
        Commands commands;
    } cases[] = {
        {"{(%CL_Menu_File_New)}", {"NewFile"}},
        {"{(%CL_Menu_File_Open)}", {"OpenFile"}},
        {"{(%CL_Menu_File_Save)}", {"SaveFile /docs/radio.kcl"}},
        {"{(%CL_Menu_File_SaveAs)}", {"SaveFileAs"}},
        {"{(%CL_Menu_File_Print_Current)}", {"PrintSheets current"}},
        {"{(%CL_Menu_File_Print_All)}", {"PrintSheets all"}},
        {"{(%CL_Menu_File_Exit)}", {"CloseMainWindow"}},
        {"{(%CL_Menu_View_ToolBar)}", {"ToggleToolBar"}},
        {"{(%CL_Menu_View_FontSize[125])}", {"CloseSheet"}},
        {"{(%CL_Menu_Port_Usb)}", {"OpenComPortDialog"}},
        {"{(%CL_Menu_Clone_Read)}", {"CloneRead"}},
        {"{(%CL_Menu_Clone_Write)}", {"StartCloneWrite"}},
        {"{(%CL_Menu_Clone_Info)}", {"CloneInfo"}},
        {"{(%CL_Model_Lmr)}", {"ChangeModel 0 ask"}},
        {"{(%CL_Model_Pmr)}", {"ChangeModel 1 ask"}},
        {"{(%CL_Help_Contents)}", {"OpenHelpFile " + platform::ProgramFolder() + "/Klonra.html"}},
        {"{(%CallSheet:GI_Sheet_Common)}", {"OpenSheetByName GI_Sheet_Common"}},
        {"{(%CallSheet)}", {}},
        {"{(%CL_Menu_File_Recent[0])}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Execute(c.cell), c.commands);
    }
    host_.untitled = true;
    EXPECT_EQ(Execute("{(%CL_Menu_File_Save)}"), Commands{"SaveFileAs"});
    host_.printable = false;
    EXPECT_EQ(Execute("{(%CL_Menu_File_Print_Current)}"), Commands{});
    settings_->Recent.InsertTop("/docs/b.kcl");
    settings_->Recent.InsertTop("/docs/a.kcl");
    EXPECT_EQ(Execute("{(%CL_Menu_File_Recent[1])}"), Commands{"LoadFile /docs/b.kcl"});
}

TEST_F(indActiveCellTest, StatesFollowTheSettings)
{
    settings_->ComPort = 2;
    settings_->ComSpeedHigh = 1;
    settings_->ModelType = 1;
    settings_->FontSize = 125;
    settings_->Toolbar = 0;
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Com[2])}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Com[1])}"), 0);
    EXPECT_EQ(Flags("{(%CL_Menu_Port_SpeedHigh[1])}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Model_Pmr)}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Model_Lmr)}"), 0);
    EXPECT_EQ(Flags("{(%CL_Menu_View_FontSize[125])}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Menu_View_ToolBar)}"), 0);
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Usb)}"), 0);
    settings_->ComPort = 5;
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Usb)}"), cmcCellObj::kFlag0);
    host_.printable = false;
    EXPECT_EQ(Flags("{(%CL_Menu_File_Print_Current)}"), cmcCellObj::kFlag2);

    // The no-item entry of the edit menu: always disabled, shown only when alone.
    host_.editItems = 1;
    EXPECT_EQ(Flags("{(%CT_PopupMenu.CL_PMenu_NoItem)}"), cmcCellObj::kFlag2);
    host_.editItems = 3;
    EXPECT_EQ(Flags("{(%CT_PopupMenu.CL_PMenu_NoItem)}"), cmcCellObj::kFlag2 | cmcCellObj::kFlag1);

    // Recent entries: the first empty one shows disabled, later empty ones are hidden.
    EXPECT_EQ(Flags("{(%CL_Menu_File_Recent[0])}"), cmcCellObj::kFlag2);
    EXPECT_EQ(Flags("{(%CL_Menu_File_Recent[3])}"), cmcCellObj::kFlag1 | cmcCellObj::kFlag2);
    settings_->Recent.InsertTop("/elsewhere/R&D.kcl");
    std::string caption;
    EXPECT_EQ(Flags("{(%CL_Menu_File_Recent[0])}", &caption), cmcCellObj::kFlag3);
    EXPECT_EQ(caption, "&1 /elsewhere/R&&D.kcl");
}

TEST_F(indActiveCellTest, ACellWithoutACaseShowsItsNumber)
{
    cmcCellObj cell;
    cell.Parse("{(%CL_Menu_Debug_Window)}", nullptr, nullptr, false);
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    indActiveCell::cellBehaviour(nullptr, capsule, 0);
    EXPECT_EQ(capsule.outputText, std::to_string(CL_Menu_Debug_Window) + " *Yet*");
    cell.Parse("{(%CL_Null)}", nullptr, nullptr, false);
    indActiveCell::cellBehaviour(nullptr, capsule, 0);
    EXPECT_EQ(capsule.outputText, "");
}

} // namespace
