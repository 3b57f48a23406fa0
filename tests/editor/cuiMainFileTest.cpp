// Klonra's file commands end to end on a temporary folder: open, change, the save-changes
// question with each answer, save, a failed save, and the recent-file list.
#include "tests/editor/KlonraFixture.h"
#include "tests/support/ReadFile.h"

#include "core/cmcEvent.h"
#include "core/cmcQclFile.h"
#include "core/cmcRecent.h"
#include "editor/sheets/cuiMenu.h"
#include "platform/ProgramPath.h"
#include "tests/support/PlainUser.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace klonra;

namespace {

using editortest::KlonraTest;
namespace fs = std::filesystem;

using testsupport::ReadAll;

class FileCommandTest : public KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
        // A clone file of the radio: the shipped PMR image under another name.
        fs::copy_file(platform::ProgramFolder() + "/Z640Pmr.kcl", Path("radio.kcl"));
    }
    // A change the image preparation before a save keeps: a character of the comment.
    void Change(int address = kCommentByte)
    {
        main_->WorkingEeprom().SetByte(address, main_->WorkingEeprom().GetByte(address) == 'Q' ? 'R' : 'Q');
    }
    static constexpr int kCommentByte = 450;
    static constexpr int kOpeningTextByte = 5949;
    static constexpr int kOpeningFlagByte = 340;
    static constexpr int kOpeningFlag = 0x20;
    // The bytes of a clone file as they stand in it, without the preparation of an open.
    cmcEeprom ReadRaw(const std::string& path) const
    {
        cmcEeprom image;
        image.Resize(indMain::kImageSize);
        cmcQclFile file;
        file.SetImage(&image);
        file.SetModelCode(indMain::kModelCode);
        file.SetExtraCode(indMain::kExtraCode);
        file.SetMapRevCheck(&KlonraDocument::AcceptMapRevision, nullptr);
        EXPECT_EQ(file.Read(path, main_->CloneRanges(CloneRangeKind::FileLoad)), cmcQclFile::kOk);
        return image;
    }
    std::string Title() const { return form_->windowTitle().toStdString(); }
};

TEST_F(FileCommandTest, AFileOpenedAndSavedUnchangedRoundTripsByteForByte)
{
    // A file of ours: the comment in the file is the one of the image.
    dialogs_.QueueAnswer(Path("first.kcl"));
    ASSERT_EQ(main_->SaveFileAs(), 0);
    int replaced = 0;
    const cmcEvListener count = [](void* data, const cmcEvent& event) {
        if (event.type == EvImageReplaced)
            ++*static_cast<int*>(data);
    };
    bus_->AddListener(count, &replaced);
    ASSERT_EQ(main_->LoadFile(Path("first.kcl")), 0);
    bus_->RemoveListener(count, &replaced);
    EXPECT_EQ(replaced, 1) << "the window hears of the new image once";
    EXPECT_EQ(Title(), "first.kcl - Klonra");
    EXPECT_FALSE(main_->IsModified());
    EXPECT_EQ(main_->FilePath(), Path("first.kcl"));
    dialogs_.QueueAnswer(Path("copy.kcl"));
    ASSERT_EQ(main_->SaveFileAs(), 0);
    const std::string first = ReadAll(Path("first.kcl"));
    EXPECT_EQ(first.size(), 10 + 11 + 11 + 480u * 40) << "header, empty comment, map revision, 480 lines";
    EXPECT_TRUE(first == ReadAll(Path("copy.kcl"))) << "the two files differ";
    // The dialog proposed the current file's name in the document folder.
    ASSERT_EQ(dialogs_.Shown().size(), 2u);
    EXPECT_EQ(dialogs_.Shown()[1].fileName, "first.kcl");
    EXPECT_EQ(dialogs_.Shown()[1].initialFolder, folder_);
    EXPECT_TRUE(dialogs_.Shown()[1].save);
    EXPECT_TRUE(dialogs_.Shown()[1].overwritePrompt);
    EXPECT_EQ(Title(), "copy.kcl - Klonra");
}

TEST_F(FileCommandTest, AChangeIsSavedAndReadBack)
{
    ASSERT_EQ(main_->LoadFile(Path("radio.kcl")), 0);
    Change();
    const std::uint8_t changed = main_->WorkingEeprom().GetByte(kCommentByte);
    // An opening text, whose flag (byte 340 bit 5) the image rules set.
    main_->WorkingEeprom().SetByte(kOpeningTextByte, 'K');
    ASSERT_EQ(main_->WorkingEeprom().GetByte(kOpeningFlagByte) & kOpeningFlag, 0);
    EXPECT_TRUE(main_->IsModified());
    ASSERT_EQ(main_->SaveFile(main_->FilePath()), 0);
    EXPECT_FALSE(main_->IsModified());
    // The file itself holds the prepared image, not only the image that an open prepares again.
    const cmcEeprom saved = ReadRaw(main_->FilePath());
    EXPECT_EQ(saved.GetByte(kCommentByte), changed);
    EXPECT_EQ(saved.GetByte(kOpeningFlagByte) & kOpeningFlag, kOpeningFlag);
    ASSERT_EQ(main_->NewFile(), 1);
    EXPECT_EQ(Title(), "Untitled - Klonra");
    EXPECT_NE(main_->WorkingEeprom().GetByte(kCommentByte), changed);
    ASSERT_EQ(main_->LoadFile(Path("radio.kcl")), 0);
    EXPECT_EQ(main_->WorkingEeprom().GetByte(kCommentByte), changed);
}

// The question before changes are lost, with each answer.
TEST_F(FileCommandTest, TheSaveChangesQuestion)
{
    // Not modified: no question.
    EXPECT_EQ(main_->ConfirmSaveChanges(false), platform::IDYES);
    EXPECT_TRUE(boxes_.Shown().empty());

    ASSERT_EQ(main_->LoadFile(Path("radio.kcl")), 0);
    const std::string original = ReadAll(Path("radio.kcl"));
    Change();

    // Cancel: document, file name and recent list stay.
    boxes_.QueueAnswer(platform::IDCANCEL);
    fs::copy_file(Path("radio.kcl"), Path("other.kcl"));
    EXPECT_NE(main_->LoadFile(Path("other.kcl")), 0);
    EXPECT_EQ(main_->FilePath(), Path("radio.kcl"));
    EXPECT_TRUE(main_->IsModified());
    EXPECT_EQ(environ_->Recent.Entries(), std::vector<std::string>{Path("radio.kcl")});
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown().back().text, "Do you want to save the changes to radio.kcl?");

    // No: the other file opens, nothing is written.
    boxes_.QueueAnswer(platform::IDNO);
    EXPECT_EQ(main_->LoadFile(Path("other.kcl")), 0);
    EXPECT_EQ(ReadAll(Path("radio.kcl")), original);
    EXPECT_EQ(main_->FilePath(), Path("other.kcl"));

    // Yes on a named document saves it first.
    Change();
    boxes_.QueueAnswer(platform::IDYES);
    EXPECT_EQ(main_->LoadFile(Path("radio.kcl")), 0);
    EXPECT_NE(ReadAll(Path("other.kcl")), original);

    // Reopening the open file with changes asks the other question; Yes goes to Save As, and
    // cancelling that dialog cancels the whole command.
    Change();
    boxes_.QueueAnswer(platform::IDYES);
    dialogs_.QueueAnswer(std::nullopt);
    EXPECT_NE(main_->LoadFile(Path("radio.kcl")), 0);
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown().back().text.substr(0, 29), "This file is already open and");
    EXPECT_TRUE(main_->IsModified());

    // An untitled document proposes "Untitled".
    boxes_.QueueAnswer(platform::IDNO);
    main_->NewFile();
    Change();
    boxes_.QueueAnswer(platform::IDYES);
    dialogs_.QueueAnswer(std::nullopt);
    EXPECT_EQ(main_->ConfirmSaveChanges(false), platform::IDCANCEL);
    ASSERT_FALSE(dialogs_.Shown().empty());
    EXPECT_EQ(dialogs_.Shown().back().fileName, "Untitled");
}

// A save that cannot be completed leaves the old file whole and the document modified.
TEST_F(FileCommandTest, AFailedSaveLeavesTheOldFileWhole)
{
    ASSERT_EQ(main_->LoadFile(Path("radio.kcl")), 0);
    const std::string original = ReadAll(Path("radio.kcl"));
    Change();
    fs::create_directory(Path("locked"));
    fs::copy_file(Path("radio.kcl"), Path("locked/radio.kcl"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    {
        testsupport::PlainUser user(folder_);
        ASSERT_TRUE(user.ok()) << user.error();
        EXPECT_NE(main_->SaveFile(Path("locked/radio.kcl")), 0);
    }
    fs::permissions(Path("locked"), fs::perms::owner_all);
    EXPECT_EQ(ReadAll(Path("locked/radio.kcl")), original);
    EXPECT_TRUE(main_->IsModified());
    EXPECT_EQ(main_->FilePath(), Path("radio.kcl"));
    EXPECT_FALSE(boxes_.Shown().empty()) << "the failure is told";
}

// Files that are not images of this radio are refused and change nothing.
TEST_F(FileCommandTest, RefusedFilesLeaveTheDocument)
{
    std::string text = ReadAll(Path("radio.kcl"));
    struct Case {
        const char* name;
        std::string contents;
        const char* message;
    } cases[] = {
        {"another model", "26230000" + text.substr(8), "another radio model"},
        {"byte 264 wrong",
         [&] {
             // The data line of address 0100 holds bytes 256-271; byte 264 is its ninth.
             std::string t = text;
             const std::size_t line = t.find("\n010010");
             t.replace(line + 1 + 6 + 16, 2, "03");
             return t;
         }(),
         "does not belong"},
        {"not a clone file", "hello\r\n", "damaged"},
        {"a data line missing",
         [&] {
             // Bytes 1280-1295 (memory channels) left out: zeros a write would send.
             std::string t = text;
             const std::size_t line = t.find("\n050010");
             t.erase(line + 1, t.find('\n', line + 1) - line);
             return t;
         }(),
         "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Path("bad.kcl"), std::ios::binary) << c.contents;
        EXPECT_NE(main_->LoadFile(Path("bad.kcl")), 0);
        EXPECT_EQ(Title(), "Untitled - Klonra");
        EXPECT_TRUE(environ_->Recent.Entries().empty());
        ASSERT_FALSE(boxes_.Shown().empty());
        EXPECT_NE(boxes_.Shown().back().text.find(c.message), std::string::npos) << boxes_.Shown().back().text;
    }
}

TEST_F(FileCommandTest, TheRecentListKeepsTheNewestFirst)
{
    for (const char* name : {"a.kcl", "b.kcl", "c.kcl"})
        fs::copy_file(Path("radio.kcl"), Path(name));
    for (const char* name : {"a.kcl", "b.kcl", "c.kcl", "a.kcl"})
        ASSERT_EQ(main_->LoadFile(Path(name)), 0);
    const std::vector<std::string> expected = {Path("a.kcl"), Path("c.kcl"), Path("b.kcl")};
    EXPECT_EQ(environ_->Recent.Entries(), expected);
}

// A recent file opened from the File menu, also after saving the changed document first:
// the file clicked is the file opened, whatever the save does to the list.
TEST_F(FileCommandTest, ARecentFileOpensFromTheMenu)
{
    for (const char* name : {"a.kcl", "b.kcl"})
        fs::copy_file(Path("radio.kcl"), Path(name));
    ASSERT_EQ(main_->LoadFile(Path("a.kcl")), 0);
    ASSERT_EQ(main_->LoadFile(Path("b.kcl")), 0); // the list: b, a
    Change();
    boxes_.QueueAnswer(platform::IDYES);  // save b first: b moves to the top again
    bus_->Send(EvRefreshMenuItems, 0, 0); // as opening the menu does
    QAction* second = nullptr;
    for (QAction* item : form_->menuBar()->actions().front()->menu()->actions()) {
        const cmcCellObj* cell = cuiMenu::CellOf(item);
        if (cell != nullptr && cell->cellId == CL_Menu_File_Recent && cell->index == 1)
            second = item;
    }
    ASSERT_NE(second, nullptr);
    second->trigger();
    EXPECT_EQ(main_->FilePath(), Path("a.kcl"));
    EXPECT_FALSE(main_->IsModified());
    EXPECT_EQ(environ_->Recent.Entries(), (std::vector<std::string>{Path("a.kcl"), Path("b.kcl")}));
}

// The file dialogs come up over the main window, not over whichever window is active: a
// command from a menu clicked with the mouse may find a pop-up active (here a window that
// stands for one), or no window at all.
TEST_F(FileCommandTest, TheFileDialogsComeUpOverTheMainWindow)
{
    form_->show();
    QWidget popup;
    popup.show();
    for (const int command : {CL_Menu_File_Open, CL_Menu_File_SaveAs}) {
        SCOPED_TRACE(command);
        QAction* item = main_->Menu()->FindItem(command);
        ASSERT_NE(item, nullptr);
        dialogs_.QueueAnswer(std::nullopt);
        QApplication::setActiveWindow(&popup);
        item->trigger();
        ASSERT_FALSE(dialogs_.Shown().empty());
        EXPECT_EQ(dialogs_.Shown().back().owner, form_.get());
    }
    EXPECT_EQ(dialogs_.Verify(), "");
}

} // namespace
