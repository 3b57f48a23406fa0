/*
 * Drives the file commands of UnitDocument against faked dialogs and message boxes and checks what
 * is left in the image, the file name, the unsaved mark and the window. A test queues the user's
 * answers first, then calls FileCommand, which uses them up, and then compares the state with a
 * copy taken before. FakeWindow records the caption and the recent file items that the document
 * sends to its view. The failures tested here must leave the document as it was.
 */
#include "unit42/UnitDocument.h"

#include "tests/support/FakePlatformTest.h"
#include "tests/support/ReadFile.h"
#include "unit42/DataFile.h"
#include "unit42/UnitDocumentView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace xu42;

class FakeWindow final : public UnitDocumentView {
public:
    void SetCaption(const std::string& text) override { caption = text; }
    void SetRecentItem(int item, bool visible, bool enabled, const std::string& text) override
    {
        // An invisible item is recorded as an empty text and a disabled one gets a prefix, so one
        // string comparison covers visibility, state and text.
        items[item] = visible ? (enabled ? "" : "(disabled) ") + text : "";
    }
    QWidget* MainWindow() override { return nullptr; }
    std::string caption;
    std::map<int, std::string> items;
};

class UnitDocumentTest : public testsupport::FakePlatformTest {
protected:
    // document_ is built from image_ and dir_, so both must be declared before it. The view is set
    // in the body, when window_ has been constructed too.
    UnitDocumentTest() : document_(image_, dir_.path().toStdString())
    {
        document_.SetView(&window_);
        std::filesystem::copy_file(KLONRA_UNIT42_DATA "/KlonraXU42.sts", Path("KlonraXU42.sts"));
        // Each word starts from a value of its own, so a comparison with a copy shows a changed or
        // shifted word.
        for (std::size_t i = 0; i < image_.Image.size(); ++i)
            image_.Image[i] = static_cast<std::uint16_t>(0x1000 + i);
        image_.RefreshData();
        document_.SetUntitled();
    }
    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string LastBox() const { return fakes_.boxes.Shown().empty() ? "" : fakes_.boxes.Shown().back().text; }

    QTemporaryDir dir_;
    UnitImage image_;
    UnitDocument document_;
    FakeWindow window_;
};

// New that cannot load the initial file changes nothing: a named, edited document keeps its
// name, its data and its mark, so the edits are still asked about before they are lost.
TEST_F(UnitDocumentTest, NewWithoutTheInitialFileSaysSoAndKeepsTheDocument)
{
    const struct {
        const char* name;
        std::string initial; // "" : no initial file
        std::string box;
        const char* edit; // a group code typed before New
    } rows[] = {
        {"missing", "", "Cannot open initial file.", "42"},
        {"illegal", "0000\n", "Illegal initial.", "43"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        document_.SetFileName(Path("mine.st2"));
        // The second row types 43 because the first has left 42 in group 3, and storing the same
        // value again is no edit.
        image_.CheckGroupCode(3, row.edit);
        ASSERT_TRUE(image_.DataModified);
        document_.ShowCaption();
        const UnitImage::Words before = image_.Image;
        // In the second round the file is already gone; remove then returns false and does not
        // throw.
        std::filesystem::remove(Path("KlonraXU42.sts"));
        if (!row.initial.empty())
            std::ofstream(Path("KlonraXU42.sts")) << row.initial;
        fakes_.boxes.QueueAnswer(platform::IDNO); // do not save the edits first
        document_.FileCommand("New");
        EXPECT_EQ(LastBox(), row.box + "\r\n\r\n" + Path("KlonraXU42.sts"));
        EXPECT_EQ(image_.Image, before);
        EXPECT_EQ(document_.CurrentFile(), Path("mine.st2"));
        EXPECT_TRUE(document_.FileNamed());
        EXPECT_TRUE(image_.DataModified) << "the edits still count as unsaved";
        EXPECT_EQ(window_.caption, "mine - Klonra-XU42");
    }
}

TEST_F(UnitDocumentTest, OpenAsksForTheFileBeforeTheSaveQuestionAndKeepsEverythingOnIllegalData)
{
    image_.DataModified = true;
    fakes_.dialogs.QueueAnswer(std::nullopt);
    document_.FileCommand("Open");
    EXPECT_TRUE(fakes_.boxes.Shown().empty()) << "a cancelled dialog asks nothing";

    std::ofstream(Path("short.st2")) << "0000\r\n";
    fakes_.dialogs.QueueAnswer(Path("short.st2"));
    // No gives up the edits, yet they stay: the file has one of the 99 words needed and is
    // illegal, so nothing may be replaced by it.
    fakes_.boxes.QueueAnswer(platform::IDNO);
    const UnitImage::Words before = image_.Image;
    document_.FileCommand("Open");
    EXPECT_EQ(LastBox(), "Illegal data.\r\n\r\n" + Path("short.st2"));
    EXPECT_EQ(image_.Image, before);
    EXPECT_EQ(document_.CurrentFile(), "Untitled");
    EXPECT_TRUE(image_.DataModified);
}

TEST_F(UnitDocumentTest, RecentFilesMoveUpShowTheirAmpersandAndRefuseLineBreaks)
{
    document_.ShowRecentFiles();
    EXPECT_EQ(window_.items[5], "(disabled) Recent File");
    for (const char* name : {"c.st2", "b&b.st2", "a.st2"}) {
        fakes_.dialogs.QueueAnswer(Path(name));
        document_.FileCommand("SaveAs");
    }
    // The digit after the ampersand is the item's mnemonic. An ampersand of the file name is
    // doubled, or Qt would take it for a mnemonic mark and not show it.
    EXPECT_EQ(window_.items[5], "&1 a.st2");
    EXPECT_EQ(window_.items[6], "&2 b&&b.st2");
    // Saving c again moves it up from third place and does not list it twice: a, b&b, c becomes c,
    // a, b&b, and the fourth place stays empty.
    fakes_.dialogs.QueueAnswer(Path("c.st2"));
    document_.FileCommand("SaveAs");
    EXPECT_EQ(document_.RecentFileNames,
              (std::array<std::string, 4>{Path("c.st2"), Path("a.st2"), Path("b&b.st2"), ""}));
    EXPECT_EQ(window_.caption, "c - Klonra-XU42");

    fakes_.dialogs.QueueAnswer(Path("line\nbreak.st2"));
    document_.FileCommand("SaveAs");
    EXPECT_EQ(document_.RecentFileNames[0], Path("c.st2")) << "a name with a line break is not kept";
}

TEST_F(UnitDocumentTest, FailedSaveKeepsTheMarkAndTheName)
{
    fakes_.dialogs.QueueAnswer(Path("unit.st2"));
    // The untitled document has no name to save under, so Save takes one from the dialog. The
    // second Save below needs no dialog answer, as the name is then known.
    document_.FileCommand("Save");
    EXPECT_EQ(document_.CurrentFile(), Path("unit.st2"));
    image_.CheckGroupCode(2, "9");
    ASSERT_TRUE(image_.DataModified);
    std::filesystem::remove(Path("unit.st2"));
    std::filesystem::create_directory(Path("unit.st2")); // no file can replace a folder
    document_.FileCommand("Save");
    EXPECT_EQ(LastBox(), "Cannot save file.\r\n\r\n" + Path("unit.st2"));
    EXPECT_TRUE(image_.DataModified);
    EXPECT_EQ(document_.CurrentFile(), Path("unit.st2"));
}

} // namespace
