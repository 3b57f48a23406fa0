// The XU-48 programmer's window offscreen: the file commands with their questions and
// messages, the recent-file entries, the settings and the start.
#include "platform/MessageBoxService.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/ReadFile.h"
#include "tests/support/WaitUntil.h"
#include "tests/unit48/DialogInput.h"
#include "unit48/frmAbout.h"
#include "unit48/frmGloval.h"
#include "unit48/frmPassword.h"
#include "unit48/Rig_Table.h"
#include "unit48/start.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTabWidget>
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

using namespace xu48;

namespace fs = std::filesystem;
using testsupport::ReadAll;

// The address tables hold int, while the image is indexed by std::size_t, so the cast is made once
// here. Index 0 is system 1.
const std::size_t kHome0 = static_cast<std::size_t>(Rig_Table::Adr_Home[0]);

// Gives each test its own temporary folder and an XU48Program whose settings file lies in it. A
// test starts the program, queues the answers for the faked dialogs and boxes, triggers a command
// and then compares the window, the master's two images and the files on disk. Answers and scripts
// have to be in place before the command that needs them, because the command runs to its end
// inside the trigger.
class frmMainTest : public testsupport::FakePlatformTest {
protected:
    // The program is pointed at the settings file but not started, so a test can still write
    // settings that Start is to read. A failed assertion here keeps the test body from running, so
    // no test works on an empty folder name.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        program_.Profile().SetFullPath(Path("KlonraXU48.ini"));
    }
    // The name may hold a subfolder. "no folder/unit.stl" gives a path in a folder that no test
    // creates, which is how the tests make a save fail.
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // method returns. Binary mode keeps the \r\n pairs as given, and earlier contents are
    // replaced.
    void WriteSettings(const std::string& text) { std::ofstream(Path("KlonraXU48.ini"), std::ios::binary) << text; }
    // A data file whose system 1 has the home repeater given.
    std::string WriteDataFile(const std::string& name, std::uint8_t home)
    {
        // A master of its own builds the file, so the image shown in the window is not touched.
        clsRig_Master master;
        Rig_Table::Default_Image(master);
        // The byte goes in unchecked, so a caller can pass a value that the program does not keep:
        // 0 is shown as 1 once the file is opened.
        master.Edit_Image[kHome0] = home;
        EXPECT_EQ(master.FileSave(Path(name)), clsRig_Master::FileOk);
        return Path(name);
    }
    frmMain& Window() { return program_.Window(); }
    // An edit of system 1's home repeater, as the window shows it.
    void SetHome(std::uint8_t home)
    {
        // The byte is written straight into the image, past the window's text field, and Data_Set
        // follows. Tests count on EditOn being true after this pair of steps, since the question
        // about unsaved changes depends on it.
        Master().Edit_Image[kHome0] = home;
        Master().Data_Set();
    }
    clsRig_Master& Master() { return program_.Master(); }
    // trigger() returns only when the command is done, with its dialogs and boxes, so results can
    // be checked on the next line. The recent files are reached as EntryRecent0 plus a number from
    // 0. A disabled action ignores the trigger.
    void Command(int entry) { Window().FileAction(entry)->trigger(); }
    // One tick runs before the title is read, so a caption refreshed by the timer is up to date.
    std::string Caption()
    {
        fakes_.Ticks(1, 50);
        return Window().windowTitle().toStdString();
    }
    // The path is queued first, because the file dialog takes its answer while the command is
    // still running.
    void Open(const std::string& path)
    {
        fakes_.dialogs.QueueAnswer(path);
        Command(frmMain::EntryOpen);
    }
    // back() needs at least one recorded box. A test in which the box might not appear asserts the
    // count before calling this.
    const platform::MessageBoxRecord& LastBox() const { return fakes_.boxes.Shown().back(); }

    // Members are destroyed in reverse order, so the program is gone before the folder and its
    // settings file are removed.
    QTemporaryDir dir_;
    std::string folder_;
    XU48Program program_;
};

TEST_F(frmMainTest, OpenTakesTheFileAndAFailedOpenKeepsWhatWasShown)
{
    program_.Start();
    EXPECT_EQ(Caption(), "Untitled - Klonra-XU48");
    // Home repeater 0 lies below the lowest value kept, so the 1 expected below shows that the
    // image was adjusted on its way in.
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

    // This text is not a data file, so the load has to fail after the path was chosen, and not
    // because the file is absent.
    std::ofstream(Path("bad.stl"), std::ios::binary) << "1234\r\n";
    // This is a copy, not a reference, because the failed load works on the master's own buffers.
    // Nothing has been edited since good.stl was opened, so the one copy serves to check both
    // images.
    const clsRig_Master::Buffer shown = Master().Edit_Image;
    Open(Path("bad.stl"));
    // The second dialog starts in the folder of the file opened before it, with the closing slash
    // that Cur_Dir also carries.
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

// The menu commands and tool-bar keys open the program's dialogs on its image and access code.
TEST_F(frmMainTest, CommandsOpenTheirDialogsOnTheImage)
{
    program_.Start();
    // The script is registered before the trigger, because the dialog runs inside the trigger and
    // nothing after that line executes until it has closed.
    xu48test::Script<frmPassword>(fakes_.forms, [](frmPassword& box) {
        xu48test::Type(box.txtPassWord(), "12345", xu48test::Commit::Leave);
        box.cmdPass_OK()->click();
    });
    Window().PasswordAction()->trigger();
    EXPECT_EQ(Master().Pass_Digits, (clsRig_Master::AccessDigits{1, 2, 3, 4, 5}));

    // The flag proves that the script ran. Without it, a command that opened no dialog would go
    // unnoticed.
    bool globalShown = false;
    xu48test::Script<frmGloval>(fakes_.forms, [&](frmGloval& box) {
        globalShown = true;
        box.reject();
    });
    Window().Toolbar1_ButtonClick("Bar_Edit_Gloval");
    EXPECT_TRUE(globalShown);

    bool aboutShown = false;
    xu48test::Script<frmAbout>(fakes_.forms, [&](frmAbout& box) {
        aboutShown = true;
        box.accept();
    });
    Command(frmMain::EntryAbout);
    EXPECT_TRUE(aboutShown);
    // The count covers the password, global and about dialogs, so no command opened a further one.
    EXPECT_EQ(fakes_.forms.Shown(), 3);
}

TEST_F(frmMainTest, AReadOnlyFileIsSavedUnderAnotherName)
{
    program_.Start();
    const std::string good = WriteDataFile("good.stl", 3);
    Open(good);
    const std::string before = ReadAll(good);
    // fs::permissions replaces the whole mode by default, so this takes the write permission from
    // everyone, the owner included.
    fs::permissions(good, fs::perms::owner_read | fs::perms::group_read);
    // The edit makes the image differ from the file. If the save wrote to good.stl after all, its
    // contents would no longer equal the bytes kept in before.
    SetHome(9);

    fakes_.dialogs.QueueAnswer(Path("copy.stl"));
    Command(frmMain::EntrySave);
    const platform::FileDialogRequest& request = fakes_.dialogs.Shown().back();
    EXPECT_TRUE(request.save);
    // Save turned into Save As and offers the current file's name as a starting point.
    EXPECT_EQ(request.fileName, "good.stl");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(ReadAll(good), before);
    EXPECT_EQ(Window().File_Path(), Path("copy.stl"));
    EXPECT_FALSE(Master().EditOn());
    EXPECT_EQ(Master().Base_Image, Master().Edit_Image);

    // A writable current file is saved in place, without a dialog.
    SetHome(11);
    // No dialog answer is queued for this save, since copy.stl is now the current file and can be
    // written.
    Command(frmMain::EntrySave);
    // A second master reads the file back, so the check is on what reached the disk and not on the
    // window's images.
    clsRig_Master reader;
    ASSERT_EQ(reader.FileLoad(Path("copy.stl")), clsRig_Master::FileOk);
    EXPECT_EQ(reader.Base_Image[kHome0], 11);
    // The two dialogs are the one for opening good.stl and the Save As for copy.stl.
    EXPECT_EQ(fakes_.dialogs.Shown().size(), 2u);
}

// What the question before losing changes leads to, by the command that asks it. The current
// file holds home repeater 3 and the window shows 9.
TEST_F(frmMainTest, TheSaveQuestionDecidesWhetherTheCommandGoesOn)
{
    struct Case {
        const char* name;
        int command;                       // a File entry, or -1 for closing the window
        platform::MessageBoxAnswer answer; // to the question
        bool saveAsChosen;                 // the Save As dialog (when Yes) is given a name
        bool goesOn;                       // the command went on (the window closed)
        // The value tells which image is shown: 1 is that of a new image, 3 is that of good.stl
        // and 9 is the unsaved edit.
        int homeAfter;                     // the home repeater shown afterwards
        // New and closing ask with the file's title, while opening asks without it. The text is
        // compared as a whole.
        const char* question;
    };
    // In "reopen, Yes and a name" good.stl is chosen, the question is answered Yes, the edit with
    // 9 goes to saved.stl, and only then is good.stl loaded, which brings back 3. With no name
    // given the save is cancelled, so the open stops as well and 9 stays.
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
        // A close that goes on hides the window, so each row shows it anew.
        Window().show();
        // Images made equal and EditOn cleared mean that the Open below asks no question.
        // Otherwise it would need an answer that is not queued, and the row would not start from
        // good.stl.
        Master().Edit_Image = Master().Base_Image; // what the last row left unsaved
        Master().set_EditOn(false);
        Master().Data_Set();
        Open(good);
        SetHome(9);
        // Dropping the earlier records lets the count of one below stand for this row alone.
        fakes_.boxes.ClearShown();
        // The open dialog comes before the question and Save As comes after it, so the path to
        // open has to be queued ahead of the Save As answer. A recent entry asks for no file and
        // gets no answer here.
        if (c.command == frmMain::EntryOpen)
            fakes_.dialogs.QueueAnswer(good);
        fakes_.boxes.QueueAnswer(c.answer);
        // std::nullopt stands for a Save As dialog that was cancelled.
        if (c.answer == platform::IDYES)
            fakes_.dialogs.QueueAnswer(c.saveAsChosen ? std::optional<std::string>(Path("saved.stl")) : std::nullopt);
        bool closed = false;
        // close() returns false when the window refuses to close, which is what Cancel has to
        // cause.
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
            // The file is removed so that the next row's check for it starts from nothing.
            // Removing a file that does not exist is no error.
            fs::remove(Path("saved.stl"));
        }
        // For rows that do not close the window both sides are false.
        EXPECT_EQ(closed, c.command < 0 && c.goesOn);
        EXPECT_EQ(Master().Edit_Image[kHome0], c.homeAfter);
        // A 9 means that the edit is still unsaved. That holds for "close, No" too: the window
        // closes without the image being reset.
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
    SetHome(9);
    fakes_.boxes.QueueAnswer(platform::IDYES);
    // The folder does not exist, so the file cannot be created although a name was given.
    fakes_.dialogs.QueueAnswer(Path("no folder/unit.stl"));
    // A failed save counts like Cancel: the window stays open, so the edit is not lost.
    EXPECT_FALSE(Window().close());
    // The first box is the question and the second is the report of the failure.
    ASSERT_EQ(fakes_.boxes.Shown().size(), 2u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Save changes to Untitled ?");
    EXPECT_EQ(LastBox().text, "Cannot save file.\r\n\r\n" + Path("no folder/unit.stl"));
    EXPECT_TRUE(Master().EditOn());
    EXPECT_EQ(Window().File_Title(), "Untitled");
}

// The file dialogs, and the boxes that follow them, come up over the main window: a command
// from a menu clicked with the mouse may find another window active (here one that stands for
// a pop-up), and after a dialog has closed no window of the program may be active, so a
// dialog or box without its owner lands elsewhere, or mid-screen.
TEST_F(frmMainTest, TheFileCommandsDialogsAndBoxesComeUpOverTheMainWindow)
{
    program_.Start();
    Window().show();
    QWidget popup;
    popup.show();
    std::ofstream(Path("bad.stl"), std::ios::binary) << "1234\r\n";
    const struct {
        // Only the start of the text is given, since the path follows in some of the boxes.
        const char* box;
        int command;
        std::string chosen; // in the file dialog
        // The edited row stands last because its edit stays unsaved after Cancel, and a later row
        // would then meet the question as well. Its chosen file is the bad one: had Cancel not
        // stopped the open, a second box would report illegal data and break the count.
        bool edited;        // unsaved changes: the question comes first and is cancelled
    } rows[] = {
        {"Illegal data.", frmMain::EntryOpen, Path("bad.stl"), false},
        {"Cannot open file.", frmMain::EntryOpen, Path("gone.stl"), false},
        {"Cannot save file.", frmMain::EntrySaveAs, Path("no folder/unit.stl"), false},
        {"Save changes to Untitled ?", frmMain::EntryOpen, Path("bad.stl"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        fakes_.boxes.ClearShown();
        if (row.edited) {
            SetHome(9);
            fakes_.boxes.QueueAnswer(platform::IDCANCEL);
        }
        fakes_.dialogs.QueueAnswer(row.chosen);
        // The pop-up is made active again for each row, so an owner taken from the active window
        // would be the wrong one.
        QApplication::setActiveWindow(&popup);
        Command(row.command);
        ASSERT_FALSE(fakes_.dialogs.Shown().empty());
        EXPECT_EQ(fakes_.dialogs.Shown().back().owner, &Window());
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with the row's words.
        EXPECT_EQ(LastBox().text.rfind(row.box, 0), 0u) << LastBox().text;
        EXPECT_EQ(LastBox().owner, &Window());
    }
    EXPECT_EQ(fakes_.boxes.Verify(), "");
    EXPECT_EQ(fakes_.dialogs.Verify(), "");
}

TEST_F(frmMainTest, TheRecentEntriesFollowTheFilesOpened)
{
    program_.Start();
    // The pointer stays in use through the whole test, because the entry is the same action
    // throughout and only its text and state change.
    QAction* first = Window().FileAction(frmMain::EntryRecent0);
    EXPECT_TRUE(first->isVisible());
    // With no file opened yet the first entry is a visible placeholder that cannot be chosen, and
    // the entry after it is hidden.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->text().toStdString(), "Recent File");
    EXPECT_FALSE(Window().FileAction(frmMain::EntryRecent0 + 1)->isVisible());

    const std::string a = WriteDataFile("a.stl", 4);
    const std::string b = WriteDataFile("b.stl", 5);
    Open(a);
    Open(b);
    // The file opened last stands first, so b.stl comes before a.stl. The & marks the digit as the
    // menu's shortcut key.
    EXPECT_EQ(first->text().toStdString(), "&1 b.stl");
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(Window().FileAction(frmMain::EntryRecent0 + 1)->text().toStdString(), "&2 a.stl");
    EXPECT_FALSE(Window().FileAction(frmMain::EntryRecent0 + 2)->isVisible());

    // Choosing a.stl from second place opens it without a file dialog and moves it to the front.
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
    // The rows fix how values are read. Section and key names match in either case, a tool-bar
    // value of 5 counts as 1, a port that is not a number gives 1, and port 7 is kept although the
    // menu has no entry for it.
    const Case cases[] = {
        {"no file", "", 1, 1},
        {"tool bar 5", "[OPTION]\r\nToolBar=5\r\n", 1, 1},
        {"tool bar hidden", "[option]\r\ntoolbar=0\r\nComPort=3\r\n", 3, 0},
        {"port 7", "[OPTION]\r\nComPort=7\r\n", 7, 1},
        {"port not a number", "[OPTION]\r\nComPort=x\r\n", 1, 1},
    };
    // The lambda runs at once, before any settings are written, so the height is that of the
    // window with its tool bar shown.
    const int fullHeight = [this] {
        program_.Start();
        return Window().height();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.settings);
        // The same window loads every row, so a missing key has to bring back its default. "port
        // 7" names no tool bar and still gets 1 after the row before it hid the bar.
        Window().loadData(program_.Profile());
        EXPECT_EQ(Window().ComPort(), c.port);
        // For port 7 no n matches, so all four menu entries have to be unchecked.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Window().ComAction(n)->isChecked(), n == c.port) << n;
        EXPECT_EQ(Window().Tool_Bar(), c.toolBar);
        EXPECT_EQ(Window().ToolbarAction()->isChecked(), c.toolBar != 0);
        // Hiding the bar takes exactly its preferred height off the window, and showing it gives
        // that height back.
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
    // tabRect is measured inside the tab bar. If the tabs needed more room than there is, the
    // right edge of the last one, at index 9, would lie beyond the window's width.
    EXPECT_LE(tabs->tabRect(9).right(), Window().width()) << "the last tab is cut off";
}

TEST_F(frmMainTest, TheToolbarCommandShrinksAndRestoresTheWindow)
{
    program_.Start();
    const int full = Window().height();
    Window().ToolbarAction()->trigger();
    EXPECT_EQ(Window().Tool_Bar(), 0);
    EXPECT_LT(Window().height(), full);
    // The window has not been shown in this test, so isVisible would be false for the bar in any
    // case. isHidden tells that the bar itself was hidden.
    EXPECT_TRUE(Window().ToolBar()->isHidden());
    Window().ToolbarAction()->trigger();
    EXPECT_EQ(Window().height(), full);
}

TEST_F(frmMainTest, AWindowPositionOffTheScreenIsPulledBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Positions are stored as pixels times 15. The left value lies 500 pixels beyond the screen's
    // right edge, and -90000 is 6000 pixels above its top. The settings are written before Start,
    // which places the window.
    WriteSettings("[STATUS]\r\nWindowPosition(Left)=" + std::to_string((screen.width() + 500) * 15) +
                  "\r\nWindowPosition(Top)=-90000\r\n");
    program_.Start();
    // The window is moved just far enough: its right edge, frame included, meets the screen's
    // edge.
    EXPECT_EQ(Window().x() + Window().frameGeometry().width(), screen.width());
    EXPECT_EQ(Window().y(), 0);
}

TEST_F(frmMainTest, WritesItsSettingsInOrderAndReadsThemBack)
{
    program_.Start();
    Window().SetCOM(2);
    Open(WriteDataFile("a.stl", 4));
    Window().ToolbarAction()->trigger();
    // The position (40, 60) is written as 600 and 900, each being the pixels times 15.
    Window().move(40, 60);
    fakes_.Ticks(1, 50);
    program_.Shutdown();
    // The whole file is compared, so the order of sections and keys counts. All four recent-file
    // slots are written, the unused ones with empty values.
    EXPECT_EQ(ReadAll(Path("KlonraXU48.ini")),
              "[OPTION]\r\nComPort=2\r\nToolBar=0\r\n"
              "[STATUS]\r\nWindowPosition(Left)=600\r\nWindowPosition(Top)=900\r\n"
              "[RecentFiles]\r\nRecentFileName(0)=" +
                  Path("a.stl") +
                  "\r\nRecentFileTitle(0)=a.stl\r\n"
                  "RecentFileName(1)=\r\nRecentFileTitle(1)=\r\nRecentFileName(2)=\r\nRecentFileTitle(2)=\r\n"
                  "RecentFileName(3)=\r\nRecentFileTitle(3)=\r\n");

    // A second program starts from the file just written, so the values below can only have come
    // from the settings and not from the first window.
    XU48Program again;
    again.Profile().SetFullPath(Path("KlonraXU48.ini"));
    again.Start();
    EXPECT_EQ(again.Window().ComPort(), 2);
    EXPECT_EQ(again.Window().Tool_Bar(), 0);
    EXPECT_EQ(again.Window().pos(), QPoint(40, 60));
    EXPECT_EQ(again.Window().RecentFiles().fileName(0), Path("a.stl"));
}

// Each row starts a program of its own on the same settings file, and the fixture's program stays
// unstarted. A value that is not exactly five digits is passed over in favour of the built-in
// code.
TEST_F(frmMainTest, TheDefaultAccessCodeComesFromTheSettingsAndIsNeverWritten)
{
    struct Case {
        // A null pointer stands for settings without the key, which is a different case from a key
        // with a bad value.
        const char* value;
        clsRig_Master::AccessDigits code;
    };
    for (const Case& c : {Case{nullptr, {7, 0, 9, 5, 8}}, Case{"31415", {3, 1, 4, 1, 5}},
                          Case{"1234x", {7, 0, 9, 5, 8}}, Case{"123456", {7, 0, 9, 5, 8}}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "none");
        const std::string settings =
            c.value != nullptr ? "[OPTION]\r\nDefaultAccessCode=" + std::string(c.value) + "\r\n" : "";
        WriteSettings(settings);
        {
            // The inner scope ends this program before the file is read below, so anything it
            // writes on its way out is checked as well.
            XU48Program program;
            program.Profile().SetFullPath(Path("KlonraXU48.ini"));
            program.Start();
            EXPECT_EQ(program.Master().Pass_Digits, c.code);
            // The code occupies five bytes of the reference image from index 3, one digit in each.
            // For "31415" byte 3 holds 3 and byte 7 holds 5.
            EXPECT_TRUE(std::equal(c.code.begin(), c.code.end(), program.Master().Base_Image.begin() + 3));
            // 0x0C is 12 and so not a decimal digit. Adjust_All has to replace it with the first
            // digit of this row's default code.
            program.Master().Base_Image[3] = 0x0C;
            program.Master().Adjust_All();
            EXPECT_EQ(program.Master().Base_Image[3], c.code[0]);
        }
        const std::string written = ReadAll(Path("KlonraXU48.ini"));
        // Comparing positions covers both cases. Without the key both searches give npos, and with
        // it the key must still stand at offset 10, right after "[OPTION]\r\n".
        EXPECT_EQ(written.find("DefaultAccessCode"), settings.find("DefaultAccessCode")) << written;
        // The built-in code must not appear in the file either, not even when a bad value made the
        // program fall back on it.
        EXPECT_EQ(written.find("70958"), std::string::npos) << written;
    }
}

TEST_F(frmMainTest, ASecondInstanceIsTold)
{
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    {
        // Both objects have to live at the same time, since the second is refused because the
        // first holds the name. The runtime folder is set to the test's own around this block,
        // which keeps a program running elsewhere on the machine out of the result.
        const platform::SingleInstance first(XU48Program::kMutexName);
        const platform::SingleInstance second(XU48Program::kMutexName);
        EXPECT_FALSE(XU48Program::RefuseSecondInstance(first));
        EXPECT_TRUE(XU48Program::RefuseSecondInstance(second));
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    // A single box means that the first instance was let through without a message.
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(LastBox().text, "Cannot execute Klonra-XU48 repeatedly.\r\nKlonra-XU48 is already executing.");
    EXPECT_EQ(LastBox().caption, "Klonra-XU48");
    EXPECT_EQ(LastBox().flags, platform::MB_OK | platform::MB_ICONINFORMATION);
}

// A field of the pages: where it shows and where it stores.
struct FieldAt {
    frmMain::Field field;
    const std::array<int, Rig_Table::kSystems>& address;
};

// Sends the event straight to the widget, so its handler runs even when the window is not active.
// The application's real focus does not move.
void Focus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

// Enter in the widget; true when the key was swallowed.
bool PressEnter(QWidget* widget)
{
    // sendEvent returns after the event has been handled, so the accepted flag read next is the
    // outcome.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

TEST_F(frmMainTest, EveryNumericFieldStoresAndShowsItsCleanedValue)
{
    struct Case {
        frmMain::Field field;
        const char* typed;
        const char* shown;
        int stored;
    };
    // Characters that are not digits are dropped before the limits apply: "x25y" becomes 25 and
    // then 20, the highest home repeater, while "1.5" becomes 15. Home starts at 1, so an empty
    // text gives 1. The other fields go from 0 to 250 and show 0 as a single space. The
    // eleven-digit text is too large for a 32-bit int and still has to end at 250.
    const Case cases[] = {
        {frmMain::FieldHome, "x25y", "20", 20},
        {frmMain::FieldHome, "", "1", 1},
        {frmMain::FieldHome, "0", "1", 1},
        {frmMain::FieldHome, "07", "7", 7},
        {frmMain::FieldPriority, "0", " ", 0},
        {frmMain::FieldPriority, "999", "250", 250},
        {frmMain::FieldPriority, "12345678901", "250", 250},
        {frmMain::FieldUpper, "1.5", "15", 15},
        {frmMain::FieldUpper, "abc", " ", 0},
        {frmMain::FieldLower, "250", "250", 250},
        {frmMain::FieldLower, " 8 ", "8", 8},
    };
    // Picks the address table that belongs to the field. Whatever is not home, priority or upper
    // falls through to the lower one, so a new field in the cases needs a branch here.
    const auto address = [](frmMain::Field field, int s) {
        const std::array<int, Rig_Table::kSystems>& table = field == frmMain::FieldHome       ? Rig_Table::Adr_Home
                                                            : field == frmMain::FieldPriority ? Rig_Table::Adr_Priority
                                                            : field == frmMain::FieldUpper    ? Rig_Table::Adr_Upper
                                                                                              : Rig_Table::Adr_Lower;
        return static_cast<std::size_t>(table[static_cast<std::size_t>(s)]);
    };
    program_.Start();
    int row = 0;
    for (const Case& c : cases) {
        for (const bool byEnter : {false, true}) {
            SCOPED_TRACE(std::string(c.typed) + (byEnter ? " and Enter" : " and leaving"));
            // The eleven texts, each committed in two ways, give 22 rounds. The remainder spreads
            // them over the systems, so an address that is right only for system 1 would be
            // noticed.
            const int s = row++ % Rig_Table::kSystems;
            QLineEdit* edit = Window().TextField(s, c.field);
            Focus(edit, QEvent::FocusIn);
            // The selection may be made after the focus event has returned, so pending events are
            // run before it is checked.
            testsupport::FlushEvents();
            EXPECT_EQ(edit->selectedText(), edit->text()) << "the field's text is selected as it takes the focus";
            // The counter shows whether the line edit itself ever saw Enter. It has to stay 0
            // because the key is taken before that.
            int returns = 0;
            QObject::connect(edit, &QLineEdit::returnPressed, edit, [&returns] { ++returns; });
            edit->setText(QString::fromLatin1(c.typed));
            if (byEnter)
                EXPECT_TRUE(PressEnter(edit));
            else
                Focus(edit, QEvent::FocusOut);
            EXPECT_EQ(returns, 0) << "Enter is swallowed";
            EXPECT_EQ(edit->text().toStdString(), c.shown);
            EXPECT_EQ(Master().Edit_Image[address(c.field, s)], c.stored);
            // The widget outlives this round while the connected lambda refers to the local
            // counter, so the connection has to go before the counter does.
            QObject::disconnect(edit, nullptr, edit, nullptr);
        }
    }

    // The Area Number: entry 0 stores 0, entry 1 or none stores 1.
    for (const auto& [index, stored] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{-1, 1}}) {
        // Index -1 means that nothing is selected. On leaving the box it is stored as 1, and entry
        // 1 is then selected.
        QComboBox* area = Window().AreaNumber(4);
        area->setCurrentIndex(index);
        Focus(area, QEvent::FocusOut);
        EXPECT_EQ(Master().Edit_Image[static_cast<std::size_t>(Rig_Table::Adr_Area[4])], stored) << index;
        EXPECT_EQ(area->currentIndex(), stored);
    }
}

TEST_F(frmMainTest, CommandsAndTheCloseBoxTakeAValueStillBeingTyped)
{
    struct Case {
        const char* name;
        std::function<void(frmMain&)> command;
    };
    // None of these commands takes the focus out of the field by an event of its own in this test,
    // so each has to commit the text itself. The answer for the close box is queued inside its own
    // entry, because the other two ask nothing.
    const Case cases[] = {
        {"a tool-bar button", [](frmMain& w) { w.ToolButton("Bar_Port_Com2")->trigger(); }},
        {"a menu command", [](frmMain& w) { w.ToolbarAction()->trigger(); }},
        {"the close box, then Cancel",
         [this](frmMain& w) {
             fakes_.boxes.QueueAnswer(platform::IDCANCEL);
             EXPECT_FALSE(w.close());
             EXPECT_EQ(LastBox().text, "Save changes to Untitled ?");
         }},
    };
    program_.Start();
    Window().show();
    int home = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value rises with each row, from 3 to 5, so one left over from the row before cannot
        // pass. The trailing x shows that the text was cleaned and not just copied: "3x" is stored
        // and shown as 3.
        Window().TextField(0, frmMain::FieldHome)->setText(QString::number(++home) + "x");
        c.command(Window());
        EXPECT_EQ(Master().Edit_Image[kHome0], home);
        EXPECT_EQ(Window().TextField(0, frmMain::FieldHome)->text().toStdString(), std::to_string(home));
    }
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(frmMainTest, TheToolBarAndTheMenuMarkThePort)
{
    struct Case {
        const char* name;
        std::function<void(frmMain&)> choose;
        int port;
    };
    // The rows build on each other, so their order matters. A second click on button 3 must leave
    // it checked, the unknown key must leave port 2 from the row before, and button 4 must take
    // over from port 7, for which no button is marked.
    const Case cases[] = {
        {"button 3", [](frmMain& w) { w.ToolButton("Bar_Port_Com3")->trigger(); }, 3},
        {"button 3 again", [](frmMain& w) { w.ToolButton("Bar_Port_Com3")->trigger(); }, 3},
        {"menu COM 2", [](frmMain& w) { w.ComAction(2)->trigger(); }, 2},
        {"an unknown key", [](frmMain& w) { w.Toolbar1_ButtonClick("Bar_Port_Com5"); }, 2},
        {"port 7 from the settings",
         [this](frmMain& w) {
             WriteSettings("[OPTION]\r\nComPort=7\r\n");
             w.loadData(program_.Profile());
         },
         7},
        {"button 4", [](frmMain& w) { w.ToolButton("Bar_Port_Com4")->trigger(); }, 4},
    };
    program_.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose(Window());
        EXPECT_EQ(Window().ComPort(), c.port);
        // The port has to reach the communication object too, and not only the marks in the
        // window.
        EXPECT_EQ(program_.Clone().Com().Com_Port(), c.port);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(Window().ToolButton("Bar_Port_Com" + std::to_string(n))->isChecked(), n == c.port) << n;
            EXPECT_EQ(Window().ComAction(n)->isChecked(), n == c.port) << n;
        }
    }
}

TEST_F(frmMainTest, TheGroupListsAndFieldsShowTheImageLoaded)
{
    clsRig_Master file;
    Rig_Table::Default_Image(file);
    // Copies a four-byte entry to its place in the image. The system and the group are counted
    // from 0, so (6, 9) is system 7, group 10.
    auto group = [&file](int s, int g, std::array<std::uint8_t, 4> entry) {
        std::copy(entry.begin(), entry.end(), file.Edit_Image.begin() + Rig_Table::Adr_Group(s, g));
    };
    // The last two bytes are the TX and RX IDs, and a 0 shows as blank. The first byte holds the
    // Yes and No columns: 0x48 has two bits set and its line shows two Yes, while 0xEC has five
    // and shows Yes in all five columns.
    group(0, 0, {0x00, 0x00, 250, 5});
    group(0, 2, {0x48, 0x00, 7, 0});
    group(6, 9, {0xEC, 0x00, 0, 99});
    file.Edit_Image[static_cast<std::size_t>(Rig_Table::Adr_Area[6])] = 1;
    file.Edit_Image[static_cast<std::size_t>(Rig_Table::Adr_Home[6])] = 20;
    file.Edit_Image[static_cast<std::size_t>(Rig_Table::Adr_Priority[6])] = 9;
    file.Edit_Image[static_cast<std::size_t>(Rig_Table::Adr_Lower[6])] = 250;
    ASSERT_EQ(file.FileSave(Path("groups.stl")), clsRig_Master::FileOk);

    program_.Start();
    // A line is selected before the file is opened, so it can be checked that filling the list
    // anew does not lose the selection.
    Window().GroupList(0)->setCurrentRow(4);
    Open(Path("groups.stl"));
    const auto line = [this](int s, int g) { return Window().GroupList(s)->item(g)->text().toStdString(); };
    EXPECT_EQ(Window().GroupHeader(0)->text().toStdString(),
              "Group  TX   RX       Inter-   Sel  Trans-   \n Code   ID   ID Scan  connect  Call pond   ANI ");
    EXPECT_EQ(line(0, 0), "  1   250    5   No      No    No    No    No");
    EXPECT_EQ(line(0, 2), "  3     7       Yes      No    No    No   Yes");
    EXPECT_EQ(line(6, 9), " 10         99  Yes     Yes   Yes   Yes   Yes");
    // This entry was not set above, so the line shows what the default image holds: no IDs, and
    // Yes for Scan only.
    EXPECT_EQ(line(6, 1), "  2             Yes      No    No    No    No");
    EXPECT_EQ(Window().GroupList(0)->count(), 10);
    EXPECT_EQ(Window().GroupList(0)->currentRow(), 4) << "the selected line stays";
    EXPECT_EQ(Window().AreaNumber(6)->currentIndex(), 1);
    EXPECT_EQ(Window().AreaNumber(5)->currentIndex(), 0);
    const auto text = [this](frmMain::Field field) { return Window().TextField(6, field)->text().toStdString(); };
    EXPECT_EQ(text(frmMain::FieldHome), "20");
    EXPECT_EQ(text(frmMain::FieldPriority), "9");
    EXPECT_EQ(text(frmMain::FieldUpper), " ");
    EXPECT_EQ(text(frmMain::FieldLower), "250");

    // The page follows the tab on the tick; leaving a list keeps its line and clears every
    // selection; coming back selects the kept line.
    Window().Tabs()->setCurrentIndex(6);
    fakes_.Ticks(1, 50);
    EXPECT_EQ(Window().Page_Index(), 6);
    Window().GroupList(6)->setCurrentRow(9);
    Focus(Window().GroupList(6), QEvent::FocusOut);
    EXPECT_EQ(Window().Group_Index(6), 9);
    EXPECT_EQ(Window().Group_Index(0), 4);
    EXPECT_EQ(Window().GroupList(6)->currentRow(), -1);
    EXPECT_EQ(Window().GroupList(0)->currentRow(), -1);
    Focus(Window().GroupList(6), QEvent::FocusIn);
    EXPECT_EQ(Window().GroupList(6)->currentRow(), 9);

    // Enter on the list hands the entry to the group-code dialog and shows what it made of it.
    frmMain::GroupEntry handed{};
    // Stands in for the group-code dialog. It copies the entry before changing it, so handed shows
    // what the window passed and the list shows what came back.
    Window().OnGroupCode = [&handed](QWidget&, frmMain::GroupEntry& entry) {
        handed = entry;
        entry[2] = 12;
    };
    EXPECT_TRUE(PressEnter(Window().GroupList(6)));
    EXPECT_EQ(handed, (frmMain::GroupEntry{0xEC, 0x00, 0, 99}));
    // Byte 2 of the entry is the TX ID, so the change from 0 to 12 must appear in the image and,
    // below, in the TX column.
    EXPECT_EQ(Master().Edit_Image[static_cast<std::size_t>(Rig_Table::Adr_Group(6, 9) + 2)], 12);
    EXPECT_EQ(line(6, 9), " 10    12   99  Yes     Yes   Yes   Yes   Yes");
    EXPECT_TRUE(Master().EditOn());
}

// Every control of a page lies inside it, none on another, and every text fits its control.
TEST_F(frmMainTest, ThePagesShowEveryControlWhole)
{
    program_.Start();
    Window().show();
    for (int s = 0; s < Rig_Table::kSystems; ++s) {
        SCOPED_TRACE(s);
        // Each page is brought to the front and pending events are run, so its geometry is settled
        // before it is measured.
        Window().Tabs()->setCurrentIndex(s);
        testsupport::FlushEvents();
        const QWidget* page = Window().Page(s);
        const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The exact count keeps the checks below from passing on a page that lacks controls.
        ASSERT_EQ(controls.size(), 12);
        for (const QWidget* control : controls) {
            EXPECT_TRUE(page->rect().contains(control->geometry())) << control->metaObject()->className();
            // Every pair is compared, and a control is not compared with itself, since it would
            // overlap.
            for (const QWidget* other : controls)
                EXPECT_TRUE(control == other || !control->geometry().intersects(other->geometry()))
                    << control->metaObject()->className() << " on " << other->metaObject()->className();
            if (const auto* label = qobject_cast<const QLabel*>(control)) {
                // This size call takes line breaks into account, so the two-line group header is
                // measured at its full height. contentsRect leaves out the label's frame and
                // margins, which cannot hold text.
                const QSize text = label->fontMetrics().size(0, label->text());
                EXPECT_LE(text.width(), label->contentsRect().width()) << label->text().toStdString();
                EXPECT_LE(text.height(), label->contentsRect().height()) << label->text().toStdString();
            }
        }
        const QListWidget* list = Window().GroupList(s);
        EXPECT_EQ(list->width(), Window().GroupHeader(s)->width());
        // The positions are written in units of 15 to the pixel: the list starts at (240, 80) and
        // is 154 pixels high.
        EXPECT_EQ(list->geometry(), QRect(3600 / 15, 1200 / 15, list->width(), 2310 / 15));
        EXPECT_EQ(Window().TextField(s, frmMain::FieldLower)->geometry().topLeft(), QPoint(240 / 15, 3480 / 15));
        // Item rectangles are relative to the viewport, so a line that could be seen only by
        // scrolling fails here.
        for (int g = 0; g < list->count(); ++g)
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(g)))) << "line " << g + 1;
    }
}

} // namespace
