// The XU-48 programmer's window offscreen: the file commands with their questions and
// messages, the recent-file entries, the settings and the start.
#include "platform/MessageBoxService.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/ReadFile.h"
#include "unit48/Rig_Table.h"
#include "unit48/start.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;

const std::size_t kHome0 = static_cast<std::size_t>(Rig_Table::Adr_Home[0]);

class frmMainTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        program_.Profile().SetFullPath(Path("KlonraXU48.ini"));
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void WriteSettings(const std::string& text) { std::ofstream(Path("KlonraXU48.ini"), std::ios::binary) << text; }
    // A data file whose system 1 has the home repeater given.
    std::string WriteDataFile(const std::string& name, std::uint8_t home)
    {
        clsRig_Master master;
        Rig_Table::Default_Image(master);
        master.Edit_Image[kHome0] = home;
        EXPECT_EQ(master.FileSave(Path(name)), clsRig_Master::FileOk);
        return Path(name);
    }
    frmMain& Window() { return program_.Window(); }
    clsRig_Master& Master() { return program_.Master(); }
    void Command(int entry) { Window().FileAction(entry)->trigger(); }
    std::string Caption()
    {
        fakes_.Ticks(1, 50);
        return Window().windowTitle().toStdString();
    }
    void Open(const std::string& path)
    {
        fakes_.dialogs.QueueAnswer(path);
        Command(frmMain::EntryOpen);
    }
    const platform::MessageBoxRecord& LastBox() const { return fakes_.boxes.Shown().back(); }

    QTemporaryDir dir_;
    std::string folder_;
    XU48Program program_;
};

TEST_F(frmMainTest, OpenTakesTheFileAndAFailedOpenKeepsWhatWasShown)
{
    program_.Start();
    EXPECT_EQ(Caption(), "Untitled - Klonra-XU48");
    const std::string good = WriteDataFile("good.stl", 0);
    Open(good);
    const platform::FileDialogRequest& request = fakes_.dialogs.Shown().back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.defaultExtension, "stl");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(Window().File_Path(), good);
    EXPECT_EQ(Window().Cur_Dir(), folder_ + "/");
    EXPECT_EQ(Master().Edit_Image[kHome0], 1) << "a loaded image is normalised";
    EXPECT_FALSE(Master().EditOn());
    EXPECT_EQ(Caption(), "good.stl - Klonra-XU48");

    std::ofstream(Path("bad.stl"), std::ios::binary) << "1234\r\n";
    const clsRig_Master::Buffer shown = Master().Edit_Image;
    Open(Path("bad.stl"));
    EXPECT_EQ(fakes_.dialogs.Shown().back().initialFolder, folder_ + "/");
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(LastBox().text, "Illegal data.\r\n\r\n" + Path("bad.stl"));
    EXPECT_EQ(LastBox().caption, "Klonra-XU48");
    EXPECT_EQ(LastBox().flags, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_EQ(Master().Base_Image, shown) << "the reference image is restored";
    EXPECT_EQ(Master().Edit_Image, shown);
    EXPECT_EQ(Window().File_Path(), good);
    EXPECT_EQ(Caption(), "good.stl - Klonra-XU48");
}

TEST_F(frmMainTest, AReadOnlyFileIsSavedUnderAnotherName)
{
    program_.Start();
    const std::string good = WriteDataFile("good.stl", 3);
    Open(good);
    const std::string before = ReadAll(good);
    fs::permissions(good, fs::perms::owner_read | fs::perms::group_read);
    Master().Edit_Image[kHome0] = 9;

    fakes_.dialogs.QueueAnswer(Path("copy.stl"));
    Command(frmMain::EntrySave);
    const platform::FileDialogRequest& request = fakes_.dialogs.Shown().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.fileName, "good.stl");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(ReadAll(good), before);
    EXPECT_EQ(Window().File_Path(), Path("copy.stl"));
    EXPECT_FALSE(Master().EditOn());
    EXPECT_EQ(Master().Base_Image, Master().Edit_Image);

    // A writable current file is saved in place, without a dialog.
    Master().Edit_Image[kHome0] = 11;
    Command(frmMain::EntrySave);
    clsRig_Master reader;
    ASSERT_EQ(reader.FileLoad(Path("copy.stl")), clsRig_Master::FileOk);
    EXPECT_EQ(reader.Base_Image[kHome0], 11);
    EXPECT_EQ(fakes_.dialogs.Shown().size(), 2u);
}

// What the question before losing changes leads to, by the command that asks it. The current
// file holds home repeater 3 and the window shows 9.
TEST_F(frmMainTest, TheSaveQuestionDecidesWhetherTheCommandGoesOn)
{
    struct Case {
        const char* name;
        int command;         // a File entry, or -1 for closing the window
        int answer;          // to the question
        bool saveAsChosen;   // the Save As dialog (when Yes) is given a name
        bool goesOn;         // the command went on (the window closed)
        int homeAfter;       // the home repeater shown afterwards
        const char* question;
    };
    const Case cases[] = {
        {"New, No", frmMain::EntryNew, platform::IDNO, false, true, 1, "Save changes to good.stl ?"},
        {"New, Cancel", frmMain::EntryNew, platform::IDCANCEL, false, false, 9, "Save changes to good.stl ?"},
        {"reopen, Yes and a name", frmMain::EntryOpen, platform::IDYES, true, true, 3, "Save Chenges ?"},
        {"reopen, Yes and no name", frmMain::EntryOpen, platform::IDYES, false, false, 9, "Save Chenges ?"},
        {"reopen by the recent entry, No", frmMain::EntryRecent0, platform::IDNO, false, true, 3, "Save Chenges ?"},
        {"close, Cancel", -1, platform::IDCANCEL, false, false, 9, "Save changes to good.stl ?"},
        {"close, No", -1, platform::IDNO, false, true, 9, "Save changes to good.stl ?"},
    };
    program_.Start();
    const std::string good = WriteDataFile("good.stl", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window().show();
        Master().Edit_Image = Master().Base_Image; // what the last row left unsaved
        Master().set_EditOn(false);
        Open(good);
        Master().Edit_Image[kHome0] = 9;
        fakes_.boxes.ClearShown();
        if (c.command == frmMain::EntryOpen)
            fakes_.dialogs.QueueAnswer(good);
        fakes_.boxes.QueueAnswer(c.answer);
        if (c.answer == platform::IDYES)
            fakes_.dialogs.QueueAnswer(c.saveAsChosen ? std::optional<std::string>(Path("saved.stl")) : std::nullopt);
        bool closed = false;
        if (c.command < 0)
            closed = Window().close();
        else
            Command(c.command);

        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_EQ(LastBox().text, c.question);
        EXPECT_EQ(LastBox().flags, platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
        if (c.answer == platform::IDYES) {
            EXPECT_TRUE(fakes_.dialogs.Shown().back().save) << "a reopened file is saved under a name";
            EXPECT_EQ(fs::exists(Path("saved.stl")), c.saveAsChosen);
            fs::remove(Path("saved.stl"));
        }
        EXPECT_EQ(closed, c.command < 0 && c.goesOn);
        EXPECT_EQ(Master().Edit_Image[kHome0], c.homeAfter);
        EXPECT_EQ(Master().EditOn(), c.homeAfter == 9);
        if (c.command == frmMain::EntryNew) {
            EXPECT_EQ(Window().File_Title(), c.goesOn ? "Untitled" : "good.stl");
        }
    }
}

TEST_F(frmMainTest, AFailedSaveReportsThePathAndKeepsTheChanges)
{
    program_.Start();
    Window().show();
    Master().Edit_Image[kHome0] = 9;
    fakes_.boxes.QueueAnswer(platform::IDYES);
    fakes_.dialogs.QueueAnswer(Path("no folder/unit.stl"));
    EXPECT_FALSE(Window().close());
    ASSERT_EQ(fakes_.boxes.Shown().size(), 2u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Save changes to Untitled ?");
    EXPECT_EQ(LastBox().text, "Cannot save file.\r\n\r\n" + Path("no folder/unit.stl"));
    EXPECT_TRUE(Master().EditOn());
    EXPECT_EQ(Window().File_Title(), "Untitled");
}

TEST_F(frmMainTest, TheRecentEntriesFollowTheFilesOpened)
{
    program_.Start();
    QAction* first = Window().FileAction(frmMain::EntryRecent0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->text().toStdString(), "Recent File");
    EXPECT_FALSE(Window().FileAction(frmMain::EntryRecent0 + 1)->isVisible());

    const std::string a = WriteDataFile("a.stl", 4);
    const std::string b = WriteDataFile("b.stl", 5);
    Open(a);
    Open(b);
    EXPECT_EQ(first->text().toStdString(), "&1 b.stl");
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(Window().FileAction(frmMain::EntryRecent0 + 1)->text().toStdString(), "&2 a.stl");
    EXPECT_FALSE(Window().FileAction(frmMain::EntryRecent0 + 2)->isVisible());

    Command(frmMain::EntryRecent0 + 1);
    EXPECT_EQ(Window().File_Path(), a);
    EXPECT_EQ(Master().Edit_Image[kHome0], 4);
    EXPECT_EQ(first->text().toStdString(), "&1 a.stl");
}

TEST_F(frmMainTest, LoadsItsSettings)
{
    struct Case {
        const char* name;
        const char* settings;
        int port;
        int toolBar;
    };
    const Case cases[] = {
        {"no file", "", 1, 1},
        {"tool bar 5", "[OPTION]\r\nToolBar=5\r\n", 1, 1},
        {"tool bar hidden", "[option]\r\ntoolbar=0\r\nComPort=3\r\n", 3, 0},
        {"port 7", "[OPTION]\r\nComPort=7\r\n", 7, 1},
        {"port not a number", "[OPTION]\r\nComPort=x\r\n", 1, 1},
    };
    const int fullHeight = [this] {
        program_.Start();
        return Window().height();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.settings);
        Window().loadData(program_.Profile());
        EXPECT_EQ(Window().ComPort(), c.port);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Window().ComAction(n)->isChecked(), n == c.port) << n;
        EXPECT_EQ(Window().Tool_Bar(), c.toolBar);
        EXPECT_EQ(Window().ToolbarAction()->isChecked(), c.toolBar != 0);
        EXPECT_EQ(Window().height(), fullHeight - (c.toolBar != 0 ? 0 : Window().ToolBar()->sizeHint().height()));
    }
}

TEST_F(frmMainTest, TheTenSystemTabsFitTheWindow)
{
    program_.Start();
    Window().show();
    const auto* tabs = Window().findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 10);
    EXPECT_EQ(tabs->tabText(9).toStdString(), "System10");
    EXPECT_LE(tabs->tabRect(9).right(), Window().width()) << "the last tab is cut off";
}

TEST_F(frmMainTest, TheToolbarCommandShrinksAndRestoresTheWindow)
{
    program_.Start();
    const int full = Window().height();
    Window().ToolbarAction()->trigger();
    EXPECT_EQ(Window().Tool_Bar(), 0);
    EXPECT_LT(Window().height(), full);
    EXPECT_TRUE(Window().ToolBar()->isHidden());
    Window().ToolbarAction()->trigger();
    EXPECT_EQ(Window().height(), full);
}

TEST_F(frmMainTest, AWindowPositionOffTheScreenIsPulledBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    WriteSettings("[STATUS]\r\nWindowPosition(Left)=" + std::to_string((screen.width() + 500) * 15) +
                  "\r\nWindowPosition(Top)=-90000\r\n");
    program_.Start();
    EXPECT_EQ(Window().x() + Window().frameGeometry().width(), screen.width());
    EXPECT_EQ(Window().y(), 0);
}

TEST_F(frmMainTest, WritesItsSettingsInOrderAndReadsThemBack)
{
    program_.Start();
    Window().SetCOM(2);
    Open(WriteDataFile("a.stl", 4));
    Window().ToolbarAction()->trigger();
    Window().move(40, 60);
    fakes_.Ticks(1, 50);
    program_.Shutdown();
    EXPECT_EQ(ReadAll(Path("KlonraXU48.ini")),
              "[OPTION]\r\nComPort=2\r\nToolBar=0\r\n"
              "[STATUS]\r\nWindowPosition(Left)=600\r\nWindowPosition(Top)=900\r\n"
              "[RecentFiles]\r\nRecentFileName(0)=" + Path("a.stl") + "\r\nRecentFileTitle(0)=a.stl\r\n"
              "RecentFileName(1)=\r\nRecentFileTitle(1)=\r\nRecentFileName(2)=\r\nRecentFileTitle(2)=\r\n"
              "RecentFileName(3)=\r\nRecentFileTitle(3)=\r\n");

    XU48Program again;
    again.Profile().SetFullPath(Path("KlonraXU48.ini"));
    again.Start();
    EXPECT_EQ(again.Window().ComPort(), 2);
    EXPECT_EQ(again.Window().Tool_Bar(), 0);
    EXPECT_EQ(again.Window().pos(), QPoint(40, 60));
    EXPECT_EQ(again.Window().RecentFiles().fileName(0), Path("a.stl"));
}

TEST_F(frmMainTest, TheDefaultAccessCodeComesFromTheSettingsAndIsNeverWritten)
{
    struct Case {
        const char* value;
        clsRig_Master::AccessDigits code;
    };
    for (const Case& c : {Case{nullptr, {7, 0, 9, 5, 8}}, Case{"31415", {3, 1, 4, 1, 5}},
                          Case{"1234x", {7, 0, 9, 5, 8}}, Case{"123456", {7, 0, 9, 5, 8}}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "none");
        const std::string settings = c.value != nullptr ? "[OPTION]\r\nDefaultAccessCode=" + std::string(c.value) + "\r\n" : "";
        WriteSettings(settings);
        {
            XU48Program program;
            program.Profile().SetFullPath(Path("KlonraXU48.ini"));
            program.Start();
            EXPECT_EQ(program.Master().Pass_Digits, c.code);
            EXPECT_TRUE(std::equal(c.code.begin(), c.code.end(), program.Master().Base_Image.begin() + 3));
            program.Master().Base_Image[3] = 0x0C;
            program.Master().Adjust_All();
            EXPECT_EQ(program.Master().Base_Image[3], c.code[0]);
        }
        const std::string written = ReadAll(Path("KlonraXU48.ini"));
        EXPECT_EQ(written.find("DefaultAccessCode"), settings.find("DefaultAccessCode")) << written;
        EXPECT_EQ(written.find("70958"), std::string::npos) << written;
    }
}

TEST_F(frmMainTest, ASecondInstanceIsTold)
{
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    {
        const platform::SingleInstance first(XU48Program::kMutexName);
        const platform::SingleInstance second(XU48Program::kMutexName);
        EXPECT_FALSE(XU48Program::RefuseSecondInstance(first));
        EXPECT_TRUE(XU48Program::RefuseSecondInstance(second));
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(LastBox().text, "Cannot execute Klonra-XU48 repeatedly.\r\nKlonra-XU48 is already executing.");
    EXPECT_EQ(LastBox().caption, "Klonra-XU48");
    EXPECT_EQ(LastBox().flags, platform::MB_OK | platform::MB_ICONINFORMATION);
}

} // namespace
