// The XU-48 programmer's file commands without a window: the questions before changes are
// lost, where a save goes, the messages of failed files and the recent-file items.
#include "unit48/RigDocument.h"

#include "adjust/profile/clsCmcProfileIO.h"
#include "tests/support/PlainFakePlatformTest.h"
#include "tests/support/ReadFile.h"
#include "unit48/RigDocumentView.h"
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace xu48;

namespace fs = std::filesystem;
using testsupport::ReadAll;

// Drives RigDocument with queued answers in place of real dialogs and message boxes, and with real
// files in a temporary folder. One byte of the image, at kHome0, serves as a marker: each file is
// written with its own value there, and Edit puts in another, so a single comparison tells which
// data a command left in memory or on disk. Answers have to be queued before the command that asks
// for them; afterwards the tests look at the boxes and dialogs shown, the files, and the calls
// FakeWindow has recorded.
const std::size_t kHome0 = static_cast<std::size_t>(Rig_Table::Adr_Home[0]);

// Records what the document tells its window. A hidden item is kept as an empty text and a
// disabled one gets a prefix, so one map comparison covers visibility, state and caption together.
class FakeWindow final : public RigDocumentView {
public:
    void SetRecentItem(int item, bool visible, bool enabled, const std::string& text) override
    {
        if (visible)
            items[item] = (enabled ? "" : "(disabled) ") + text;
        else
            items[item] = "";
    }
    void SetBusy(bool busy) override
    {
        // The level goes up and down with each pair of calls and must end at 0, while busyTimes
        // counts only the starts, so a test can tell that the cursor was shown at all.
        busyLevel += busy ? 1 : -1;
        if (busy)
            ++busyTimes;
    }
    QWidget* MainWindow() override { return nullptr; }
    std::map<int, std::string> items;
    int busyLevel = 0;
    int busyTimes = 0;
};

// The document works on master_, so a test changes the image through master_ and sees the effect
// of a command in the same object. Members are destroyed in reverse order, which keeps master_ and
// window_ alive until document_ is gone.
class RigDocumentTest : public testsupport::PlainFakePlatformTest {
protected:
    RigDocumentTest() : document_(master_)
    {
        document_.SetView(&window_);
        Rig_Table::Default_Image(master_);
    }
    ~RigDocumentTest() override { EXPECT_EQ(window_.busyLevel, 0) << "the wait cursor is given back"; }

    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    // A data file whose system 1 has the home repeater given.
    std::string WriteDataFile(const std::string& name, std::uint8_t home)
    {
        // Uses an object of its own, so writing a file leaves the document's master_ as it is.
        clsRig_Master file;
        Rig_Table::Default_Image(file);
        file.Edit_Image[kHome0] = home;
        EXPECT_EQ(file.FileSave(Path(name)), clsRig_Master::FileOk);
        return Path(name);
    }
    void Open(const std::string& path)
    {
        // The answer has to be in the queue before Open runs, as the dialog is answered during the
        // call.
        fakes_.dialogs.QueueAnswer(path);
        document_.Open();
    }
    // Writes the byte directly and sets no edited flag; where a test then expects EditOn() to be
    // true, the change must have been noticed without one.
    void Edit(std::uint8_t home) { master_.Edit_Image[kHome0] = home; }
    std::string LastBox() const { return fakes_.boxes.Shown().empty() ? "" : fakes_.boxes.Shown().back().text; }

    QTemporaryDir dir_;
    clsRig_Master master_;
    FakeWindow window_;
    RigDocument document_;
};

// The current file holds home repeater 3 and the image 9. What the command then does depends
// on the answer to the question it asks first; a reopened file is only saved under a new name.
TEST_F(RigDocumentTest, TheSaveQuestionDecidesWhetherTheCommandGoesOn)
{
    // OpenOther chooses a file other than the current one; both Reopen commands choose the current
    // file again, once by the dialog and once by the recent list. Ask calls the question alone,
    // without a command behind it.
    enum class Command { New, ReopenByDialog, ReopenRecent, OpenOther, Ask };
    struct Case {
        const char* name;
        Command command;
        platform::MessageBoxAnswer answer;
        std::optional<std::string> saveAs; // the Save As dialog's answer, when it comes up
        const char* question;
        int homeAfter;
        bool editedAfter;
        const char* titleAfter;
        int result; // what CheckEditedAndSave gives (Ask only)
    };
    const std::optional<std::string> none;
    // homeAfter names the source of the image: 1 is the default image after New, 3 is good.stl, 5
    // is other.stl and 9 is the edit still in place. In "reopen, Yes and a name" the 9 goes to
    // saved.stl and good.stl is then read again, giving 3. Without a name the reopening is dropped
    // and 9 stays.
    const Case cases[] = {
        {"New, No", Command::New, platform::IDNO, none, "Save changes to good.stl ?", 1, false, "Untitled"},
        {"New, Cancel", Command::New, platform::IDCANCEL, none, "Save changes to good.stl ?", 9, true, "good.stl"},
        {"New, Yes saves in place", Command::New, platform::IDYES, none, "Save changes to good.stl ?", 1, false,
         "Untitled"},
        {"reopen, Yes and a name", Command::ReopenByDialog, platform::IDYES, "saved.stl", "Save Chenges ?", 3, false,
         "good.stl"},
        {"reopen, Yes and no name", Command::ReopenByDialog, platform::IDYES, none, "Save Chenges ?", 9, true,
         "good.stl"},
        {"reopen by the recent entry, No", Command::ReopenRecent, platform::IDNO, none, "Save Chenges ?", 3, false,
         "good.stl"},
        {"another file, Cancel", Command::OpenOther, platform::IDCANCEL, none, "Save changes to good.stl ?", 9, true,
         "good.stl"},
        {"another file, No", Command::OpenOther, platform::IDNO, none, "Save changes to good.stl ?", 5, false,
         "other.stl"},
        {"asked, Yes", Command::Ask, platform::IDYES, none, "Save changes to good.stl ?", 9, false, "good.stl", 1},
        {"asked, No", Command::Ask, platform::IDNO, none, "Save changes to good.stl ?", 9, true, "good.stl", 1},
        {"asked, Cancel", Command::Ask, platform::IDCANCEL, none, "Save changes to good.stl ?", 9, true, "good.stl", 2},
    };
    const std::string other = WriteDataFile("other.stl", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since a Yes that saves in place has put 9 into it. No case
        // saves into other.stl, so that one is written once.
        const std::string good = WriteDataFile("good.stl", 3);
        // Undoes the edit of the previous case, so that good.stl is opened with no unsaved
        // changes.
        master_.Edit_Image = master_.Base_Image;
        master_.set_EditOn(false);
        Open(good);
        ASSERT_EQ(document_.File_Title(), "good.stl");
        Edit(9);
        // Opening good.stl is over at this point; clearing the list makes the count of one box
        // below belong to the command under test. The dialog list is not cleared, so its size is
        // noted instead.
        fakes_.boxes.ClearShown();
        fakes_.boxes.QueueAnswer(c.answer);
        const std::size_t dialogsBefore = fakes_.dialogs.Shown().size();
        int result = 0;
        switch (c.command) {
        case Command::New:
            document_.New();
            break;
        case Command::ReopenByDialog:
            // Two dialogs take these answers in turn: the Open dialog gets good.stl, the Save As
            // dialog the new name, or nullopt for a cancel. The question comes between them, as
            // its text depends on whether the chosen file is the current one.
            fakes_.dialogs.QueueAnswer(good);
            fakes_.dialogs.QueueAnswer(c.saveAs ? std::optional<std::string>(Path(*c.saveAs)) : std::nullopt);
            document_.Open();
            break;
        case Command::ReopenRecent:
            // Entry 0 is good.stl, because the file opened last stands first.
            document_.OpenRecent(0);
            break;
        case Command::OpenOther:
            Open(other);
            break;
        case Command::Ask:
            result = document_.CheckEditedAndSave();
            break;
        }
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_EQ(LastBox(), c.question);
        EXPECT_EQ(fakes_.boxes.Shown().back().flags, platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
        EXPECT_EQ(fakes_.boxes.Shown().back().caption, "Klonra-XU48");
        if (c.command == Command::Ask) {
            EXPECT_EQ(result, c.result);
        }
        if (c.command == Command::ReopenByDialog) {
            // Both queued answers must have been used, or the second would be left for the next
            // case.
            ASSERT_EQ(fakes_.dialogs.Shown().size(), dialogsBefore + 2);
            EXPECT_TRUE(fakes_.dialogs.Shown().back().save) << "a reopened file is saved under a name";
        }
        EXPECT_EQ(fs::exists(Path("saved.stl")), c.saveAs.has_value());
        // The next case has to start without the file; removing one that does not exist is no
        // error.
        fs::remove(Path("saved.stl"));
        clsRig_Master reader;
        ASSERT_EQ(reader.FileLoad(good), clsRig_Master::FileOk);
        // Only the file on disk tells whether a save took place: after "New, Yes saves in place"
        // good.stl holds 9 while the image in memory is back at 1.
        const bool savedInPlace = c.answer == platform::IDYES && c.command != Command::ReopenByDialog;
        EXPECT_EQ(reader.Base_Image[kHome0], savedInPlace ? 9 : 3);
        EXPECT_EQ(master_.Edit_Image[kHome0], c.homeAfter);
        EXPECT_EQ(master_.EditOn(), c.editedAfter);
        EXPECT_EQ(document_.File_Title(), c.titleAfter);
        EXPECT_EQ(document_.Caption(), std::string(c.titleAfter) + " - Klonra-XU48");
    }
}

// Where Save and Save As write, what their dialog proposes, and what a failed save keeps.
TEST_F(RigDocumentTest, SaveGoesInPlaceOnlyToAWritableNamedFile)
{
    struct Case {
        const char* name;
        const char* current; // the file made current first; "" leaves the document untitled
        bool readOnly;
        bool saveAs;                       // the command is Save As
        std::optional<std::string> chosen; // the name the dialog is given, when it comes up
        bool dialog;
        const char* proposed; // the name the dialog proposes
        const char* written;  // the file that holds the edit afterwards; "" none
        const char* box;      // a message, the path behind it
    };
    // Save writes without a dialog only in the "in place" row. An untitled document, a read-only
    // file and a file that has vanished all lead to the Save As dialog, which proposes the current
    // title.
    const Case cases[] = {
        {"untitled", "", false, false, "new.stl", true, "Untitled", "new.stl", ""},
        {"in place", "good.stl", false, false, std::nullopt, false, "", "good.stl", ""},
        {"read-only", "good.stl", true, false, "copy.stl", true, "good.stl", "copy.stl", ""},
        {"gone", "gone.stl", false, false, "copy.stl", true, "gone.stl", "copy.stl", ""},
        {"save as", "good.stl", false, true, "copy.stl", true, "good.stl", "copy.stl", ""},
        {"save as, cancelled", "good.stl", false, true, std::nullopt, true, "good.stl", "", ""},
        {"no folder", "", false, false, "no folder/unit.stl", true, "Untitled", "", "Cannot save file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"good.stl", "copy.stl", "new.stl", "gone.stl"}) {
            // An earlier case may have left the file read-only. The check for existence is needed
            // because fs::permissions throws for a missing path, while fs::remove does not.
            if (fs::exists(Path(name)))
                fs::permissions(Path(name), fs::perms::owner_all);
            fs::remove(Path(name));
        }
        master_.Edit_Image = master_.Base_Image;
        master_.set_EditOn(false);
        // Forgets the file of the previous case, so that a row with no current file really starts
        // untitled.
        document_.NoFileName();
        if (*c.current != '\0') {
            Open(WriteDataFile(c.current, 3));
            ASSERT_EQ(document_.File_Path(), Path(c.current));
        }
        if (c.readOnly)
            fs::permissions(Path(c.current), fs::perms::owner_read);
        // Tied to the name of the row: if that is changed, the file is no longer deleted and the
        // case tests a plain save in place.
        if (std::string(c.name) == "gone")
            fs::remove(Path(c.current));
        const std::string titleBefore = document_.File_Title();
        const std::string contentsBefore = c.readOnly ? ReadAll(Path(c.current)) : "";
        Edit(9);
        fakes_.boxes.ClearShown();
        const std::size_t dialogsBefore = fakes_.dialogs.Shown().size();
        // Queued only when a dialog is expected, so no answer is left over for the next case.
        if (c.dialog)
            fakes_.dialogs.QueueAnswer(c.chosen ? std::optional<std::string>(Path(*c.chosen)) : std::nullopt);
        if (c.saveAs)
            document_.SaveAs();
        else
            document_.Save();

        // An ASSERT, since the block below reads the last request and needs it to be the one this
        // command made.
        ASSERT_EQ(fakes_.dialogs.Shown().size(), dialogsBefore + (c.dialog ? 1 : 0));
        if (c.dialog) {
            const platform::FileDialogRequest& request = fakes_.dialogs.Shown().back();
            EXPECT_TRUE(request.save);
            EXPECT_EQ(request.fileName, c.proposed);
            EXPECT_EQ(request.defaultExtension, "stl");
            // Both spellings are listed because file names can be case-sensitive.
            EXPECT_EQ(request.filter, "Data Files (*.STL)|*.stl;*.STL");
            EXPECT_TRUE(request.overwritePrompt);
        }
        const bool saved = *c.written != '\0';
        if (saved) {
            clsRig_Master reader;
            ASSERT_EQ(reader.FileLoad(Path(c.written)), clsRig_Master::FileOk);
            EXPECT_EQ(reader.Base_Image[kHome0], 9);
            // A save under a new name also makes that file the current one and puts it first in
            // the recent list.
            EXPECT_EQ(document_.File_Path(), Path(c.written));
            EXPECT_EQ(document_.RecentFiles().fileName(0), Path(c.written));
        } else {
            EXPECT_EQ(document_.File_Title(), titleBefore);
        }
        if (c.readOnly) {
            EXPECT_EQ(ReadAll(Path(c.current)), contentsBefore) << "the read-only file is untouched";
        }
        EXPECT_EQ(master_.EditOn(), !saved);
        // A message is followed by an empty line and the full path that was tried. In the rows
        // without a message no path is expected either, so value_or only keeps a cancelled dialog
        // from being dereferenced.
        EXPECT_EQ(LastBox(), *c.box == '\0' ? "" : std::string(c.box) + "\r\n\r\n" + Path(c.chosen.value_or("")));
    }
}

TEST_F(RigDocumentTest, AFileThatIsNotTakenSaysSoAndKeepsWhatWasShown)
{
    const struct {
        const char* name;
        const char* contents; // nullptr: no file
        const char* box;
    } rows[] = {
        {"missing", nullptr, "Cannot open file."},
        {"short", "1234\r\n", "Illegal data."},
    };
    const std::string good = WriteDataFile("good.stl", 3);
    Open(good);
    const int busyBefore = window_.busyTimes;
    // An unsaved edit is in place before the failed reads, so losing it would show.
    Edit(9);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.contents != nullptr)
            std::ofstream(Path("bad.stl"), std::ios::binary) << row.contents;
        // Copied after the edit, so both images are compared with the data holding 9, not with the
        // 3 that good.stl has on disk.
        const clsRig_Master::Buffer shown = master_.Edit_Image;
        // Called directly rather than through Open, so no dialog answer is needed and no save
        // question comes first.
        document_.FileLoad(Path("bad.stl"), "bad.stl");
        EXPECT_EQ(LastBox(), std::string(row.box) + "\r\n\r\n" + Path("bad.stl"));
        EXPECT_EQ(fakes_.boxes.Shown().back().flags, platform::MB_OK | platform::MB_ICONWARNING);
        EXPECT_EQ(master_.Base_Image, shown) << "the reference image is restored";
        EXPECT_EQ(master_.Edit_Image, shown);
        EXPECT_EQ(document_.File_Path(), good);
        // The list still holds good.stl alone; a file that could not be read is not added.
        EXPECT_EQ(document_.RecentFiles().NumIndex(), 1);
        fs::remove(Path("bad.stl"));
    }
    // One for each row: the cursor is also set for the file that does not exist.
    EXPECT_EQ(window_.busyTimes - busyBefore, 2) << "the wait cursor shows while a file is read";
}

TEST_F(RigDocumentTest, TheRecentItemsFollowTheFilesAndTheSettings)
{
    document_.AdjustRecentFile();
    // Items 5 to 8 are the four places in the menu. With no files the first stays visible as a
    // disabled label and the others are hidden.
    EXPECT_EQ(window_.items, (std::map<int, std::string>{{5, "(disabled) Recent File"}, {6, ""}, {7, ""}, {8, ""}}));

    const std::string a = WriteDataFile("a.stl", 4);
    const std::string b = WriteDataFile("b&b.stl", 5);
    Open(a);
    Open(b);
    document_.AdjustRecentFile();
    // The newest file comes first. The ampersand in the name is doubled because a single one marks
    // the shortcut key, as it does in front of the number.
    EXPECT_EQ(window_.items, (std::map<int, std::string>{{5, "&1 b&&b.stl"}, {6, "&2 a.stl"}, {7, ""}, {8, ""}}));
    // Entry 1 is a.stl, and opening it moves it to the front, so the saved list below reads a, b.
    // The two calls after it name entries that do not exist and must leave a.stl current.
    document_.OpenRecent(1);
    document_.OpenRecent(2); // none there
    document_.OpenRecent(-1);
    EXPECT_EQ(document_.File_Path(), a);
    EXPECT_EQ(master_.Edit_Image[kHome0], 4);

    clsCmcProfileIO profile;
    // The path is set before anything is saved, which keeps the settings inside the temporary
    // folder.
    profile.SetFullPath(Path("settings.ini"));
    document_.SaveRecentFiles(profile);
    RigDocument again(master_);
    FakeWindow shown;
    // The view has to be set before the list is loaded: LoadRecentFiles fills in the items itself,
    // with no call of AdjustRecentFile here.
    again.SetView(&shown);
    again.LoadRecentFiles(profile);
    EXPECT_EQ(shown.items, (std::map<int, std::string>{{5, "&1 a.stl"}, {6, "&2 b&&b.stl"}, {7, ""}, {8, ""}}));
    // The doubled ampersand belongs to the menu text only; the stored path keeps the single one.
    EXPECT_EQ(again.RecentFiles().fileName(1), b);
}

TEST_F(RigDocumentTest, TheDialogsOpenInTheFolderOfTheCurrentFile)
{
    const std::string current = fs::current_path().string() + "/";
    struct Case {
        std::string path;
        std::string title;
        std::string folder;
    };
    // The folder is whatever stands in front of the title in the path, with its slash. When the
    // title is empty or does not occur, or nothing precedes it, the working directory is used.
    // SetCurDir works on the text alone: no files are made for these rows.
    const Case cases[] = {
        {"/data/units/a.stl", "a.stl", "/data/units/"},
        {"/data/a.stl/a.stl", "a.stl", "/data/a.stl/"}, // the last place the title occurs
        {"a.stl", "a.stl", current},                    // nothing in front of it
        {"/data/a.stl", "", current},
        {"/data/a.stl", "b.stl", current},
    };
    for (const Case& c : cases) {
        document_.SetCurDir(c.path, c.title);
        EXPECT_EQ(document_.Cur_Dir(), c.folder) << c.path << " " << c.title;
    }
    EXPECT_EQ(RigDocument(master_).Cur_Dir(), current);

    document_.SetCurDir(Path("x.stl"), "x.stl");
    // The dialog is cancelled, which is enough to see what it was asked for; the document stays
    // untitled.
    fakes_.dialogs.QueueAnswer(std::nullopt);
    document_.Open();
    EXPECT_EQ(fakes_.dialogs.Shown().back().initialFolder, dir_.path().toStdString() + "/");
    EXPECT_FALSE(fakes_.dialogs.Shown().back().save);
    EXPECT_EQ(fakes_.dialogs.Shown().back().fileName, "");
    EXPECT_EQ(document_.File_Title(), "Untitled");
}

} // namespace
