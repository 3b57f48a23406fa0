// Klonra's document without a window: its file commands and their questions on the faked
// platform services, the shipped text table, a model and a view that record what they are
// asked, in a temporary folder. Only the clone file's own boxes find the text table through
// the core's context.
#include "editor/document/KlonraDocument.h"

#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcEvent.h"
#include "core/cmcGTex.h"
#include "core/cmcQclFile.h"
#include "editor/document/DocumentModel.h"
#include "editor/document/DocumentView.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "tests/support/PlainFakePlatformTest.h"
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

namespace fs = std::filesystem;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDYES;

constexpr int kImageSize = 8192;
constexpr int kLastAddress = 7679;
constexpr int kPreparedByte = 300; // the model's preparation marks it
constexpr std::uint8_t kPrepared = 0x5A;
constexpr int kChangedByte = 450;

class RecordingModel final : public DocumentModel {
public:
    int ModelCode() const override { return 0x2622; }
    int ExtraCode() const override { return 0; }
    std::string MakerSignature() const override { return "OvekZ640"; }
    ImageVerdict CheckNewerImage(const cmcEeprom&) override { return newer; }
    void ImageLoaded(cmcEeprom&) override { ++loaded; }
    void PrepareImage(cmcEeprom& image) override { image.SetByte(kPreparedByte, kPrepared); }
    std::vector<cmcRange> CloneRanges(CloneRangeKind) override { return {{0, kLastAddress}, {1, 0}}; }

    ImageVerdict newer = ImageVerdict::Accepted;
    int loaded = 0;
};

class RecordingView final : public DocumentView {
public:
    void TitleChanged() override { ++titles; }
    void CloseSheet() override { ++closed; }
    void ScheduleWarningCheck() override { ++checks; }
    void ShowBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    QWidget* MainWindow() const override { return nullptr; }

    int titles = 0;
    int closed = 0;
    int checks = 0;
    int busyDepth = 0;
};

class KlonraDocumentTest : public testsupport::PlainFakePlatformTest {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/klonra-document-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ::setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        settings_ = std::make_unique<indEnviron>("Klonra document test", "Software\\Ovek\\Klonra", 1024, 768);
        table_.OpenFile(std::string(KLONRA_EDITOR_DATA) + "/Klonra.OVL");
        CoreContext().textTable = &table_; // the clone file's own boxes
        bus_.AddListener(&KlonraDocumentTest::OnEvent, this);
        context_.texts = &table_;
        context_.bus = &bus_;
        context_.settings = settings_.get();
        context_.services = fakes_.Services();
        document_ = std::make_unique<KlonraDocument>(context_, model_, view_, kImageSize);
        document_->SetFolder(folder_);
        // The initial image: an image of this radio.
        cmcEeprom& initial = document_->Initial();
        const std::uint8_t identity[] = {0x26, 0x22, 0x01};
        initial.WriteBlock(0, identity, 3);
        initial.SetByte(264, 0x02);
        document_->SetWorkingImage(initial);
        document_->MarkSaved();
    }
    void TearDown() override
    {
        document_.reset();
        bus_.RemoveListener(&KlonraDocumentTest::OnEvent, this);
        CoreContext().textTable = nullptr;
        settings_.reset();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(folder_);
    }
    static void OnEvent(void* data, const cmcEvent& event)
    {
        static_cast<KlonraDocumentTest*>(data)->events_.push_back(event.type);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void Change() { document_->Working().SetByte(kChangedByte, document_->Working().GetByte(kChangedByte) + 1); }
    // A clone file of this radio holding the working image with the byte changed.
    void WriteFile(const std::string& name, int address, std::uint8_t value)
    {
        cmcEeprom image;
        image.Assign(document_->Working());
        image.SetByte(address, value);
        cmcQclFile file;
        file.SetImage(&image);
        file.SetModelCode(model_.ModelCode());
        file.SetMapRev(2);
        ASSERT_EQ(file.Write(Path(name), model_.CloneRanges(CloneRangeKind::FileSave)), cmcQclFile::kOk);
    }

    std::string folder_;
    std::unique_ptr<indEnviron> settings_;
    cmcGTex table_;
    cmcEvMan bus_;
    KlonraContext context_;
    RecordingModel model_;
    RecordingView view_;
    std::unique_ptr<KlonraDocument> document_;
    std::vector<int> events_;
};

// The question before changes are lost: who is asked, what the answer does to the document.
TEST_F(KlonraDocumentTest, TheSaveChangesQuestionAndItsAnswers)
{
    struct Case {
        const char* name;
        bool modified;
        bool named;                                       // the document has a file
        bool another;                                     // the file about to open is the open one
        std::optional<platform::MessageBoxAnswer> answer; // to the question, when asked
        std::optional<std::optional<std::string>> saveAs; // the save dialog's choice, when shown
        platform::MessageBoxAnswer expected;
        bool savedAfter; // the document is saved (not modified) afterwards
    } cases[] = {
        {"unmodified: nothing asked", false, true, false, {}, {}, IDYES, true},
        {"No", true, true, false, IDNO, {}, IDNO, false},
        {"Cancel", true, true, false, IDCANCEL, {}, IDCANCEL, false},
        {"Yes saves a named document in place", true, true, false, IDYES, {}, IDYES, true},
        {"Yes on an untitled document asks for a name", true, false, false, IDYES,
         std::optional<std::string>("new.kcl"), IDYES, true},
        {"Yes, then the name cancelled", true, false, false, IDYES, std::optional<std::string>(), IDCANCEL, false},
        {"the open file again: Yes saves under another name", true, true, true, IDYES,
         std::optional<std::string>("copy.kcl"), IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document_->SetFileName(c.named ? Path("radio.kcl") : std::string());
        if (c.modified)
            Change();
        fakes_.boxes.ClearShown();
        const std::size_t dialogs = fakes_.dialogs.Shown().size();
        if (c.answer)
            fakes_.boxes.QueueAnswer(*c.answer);
        if (c.saveAs)
            fakes_.dialogs.QueueAnswer(c.saveAs->has_value() ? std::optional<std::string>(Path(**c.saveAs))
                                                             : std::nullopt);
        events_.clear();

        EXPECT_EQ(document_->ConfirmSaveChanges(c.another), c.expected);

        EXPECT_EQ(fakes_.boxes.Shown().size(), c.answer ? 1u : 0u);
        if (c.answer && !c.another) {
            const std::string expected = c.named ? "radio.kcl" : "Untitled";
            EXPECT_EQ(fakes_.boxes.Shown().front().text, "Do you want to save the changes to " + expected + "?");
        }
        EXPECT_EQ(fakes_.dialogs.Shown().size() - dialogs, c.saveAs ? 1u : 0u);
        EXPECT_EQ(document_->IsModified(), !c.savedAfter);
        if (c.savedAfter && c.modified) {
            EXPECT_TRUE(fs::exists(document_->FilePath()));
        }
        ASSERT_FALSE(events_.empty());
        EXPECT_EQ(events_.front(), EvEndEditing) << "an edit still open in a cell ends first";
        document_->MarkSaved();
    }
}

// New, Save As and Open: the file holds the prepared image, and what is opened becomes the
// document with the model and the view told.
TEST_F(KlonraDocumentTest, SaveNewAndOpenRoundTrip)
{
    Change();
    const std::uint8_t changed = document_->Working().GetByte(kChangedByte);
    fakes_.dialogs.QueueAnswer(Path("radio.kcl"));
    ASSERT_EQ(document_->SaveFileAs(), 0);
    EXPECT_EQ(document_->FilePath(), Path("radio.kcl"));
    EXPECT_FALSE(document_->IsModified());
    EXPECT_EQ(settings_->Recent.Entries(), std::vector<std::string>{Path("radio.kcl")});
    EXPECT_EQ(view_.busyDepth, 0);

    view_ = {};
    ASSERT_EQ(document_->NewFile(), 1);
    EXPECT_TRUE(document_->IsUntitled());
    EXPECT_EQ(document_->FilePath(), folder_ + "/Untitled");
    EXPECT_NE(document_->Working().GetByte(kChangedByte), changed);
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(view_.checks, 1);
    EXPECT_GT(view_.titles, 0);

    // Another file than the one saved, so that the open's own entry in the recent list shows.
    fs::copy_file(Path("radio.kcl"), Path("copy.kcl"));
    view_ = {};
    events_.clear();
    fakes_.dialogs.QueueAnswer(Path("copy.kcl"));
    ASSERT_EQ(document_->OpenFile(), 0);
    EXPECT_EQ(document_->Working().GetByte(kChangedByte), changed);
    EXPECT_EQ(document_->Working().GetByte(kPreparedByte), kPrepared) << "the saved file holds the prepared image";
    EXPECT_EQ(document_->FilePath(), Path("copy.kcl"));
    EXPECT_EQ(settings_->Recent.Entries(), (std::vector<std::string>{Path("copy.kcl"), Path("radio.kcl")}));
    EXPECT_FALSE(document_->IsModified());
    EXPECT_EQ(model_.loaded, 1);
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(view_.busyDepth, 0);
    EXPECT_EQ(events_.back(), EvImageReplaced);
    ASSERT_EQ(fakes_.dialogs.Shown().size(), 2u);
    EXPECT_TRUE(fakes_.dialogs.Shown()[1].mustExist);
    EXPECT_EQ(fakes_.dialogs.Shown()[1].initialFolder, folder_);
}

// What makes an image one of this radio's: the identity bytes 0-2 and 264 always, and every
// byte of the model's maker signature (bytes 256-263) when asked for.
TEST_F(KlonraDocumentTest, CheckImageLooksAtTheIdentityAndEveryByteOfTheSignature)
{
    cmcEeprom good;
    good.Assign(document_->Initial());
    good.WriteBlock(256, "OvekZ640", 8);
    const struct {
        const char* name;
        int address;
        std::uint8_t value;
        bool checkSignature;
        ImageVerdict expected;
    } cases[] = {
        {"an image of this radio", 0, 0x26, true, ImageVerdict::Accepted},
        {"model byte 0", 0, 0x27, false, ImageVerdict::Refused},
        {"model byte 1", 1, 0x23, false, ImageVerdict::Refused},
        {"byte 2", 2, 0x02, false, ImageVerdict::Refused},
        {"byte 264", 264, 0x03, false, ImageVerdict::Refused},
        {"the signature's first byte", 256, 'o', true, ImageVerdict::Refused},
        {"the signature's last byte", 263, '1', true, ImageVerdict::Refused},
        {"the signature's last byte, not asked for", 263, '1', false, ImageVerdict::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cmcEeprom image;
        image.Assign(good);
        image.SetByte(c.address, c.value);
        EXPECT_EQ(document_->CheckImage(image, c.checkSignature), c.expected);
    }
    cmcEeprom shorter;
    shorter.Resize(264);
    EXPECT_EQ(document_->CheckImage(shorter, false), ImageVerdict::Refused) << "too short to hold byte 264";
}

// A file that is not taken, or a command given up, leaves the document as it was.
TEST_F(KlonraDocumentTest, ARefusedFileChangesNothing)
{
    struct Case {
        const char* name;
        int address; // of the changed byte in the file
        std::uint8_t value;
        ImageVerdict newer;   // the model's verdict
        std::string contents; // else the file as written
        int expected;
        const char* message; // part of the box, empty for none
    } cases[] = {
        {"byte 264 wrong", 264, 0x03, ImageVerdict::Accepted, {}, cmcQclFile::kData, "does not belong"},
        {"identity byte wrong", 2, 0x02, ImageVerdict::Accepted, {}, cmcQclFile::kData, "does not belong"},
        {"from a newer program", kChangedByte, 1, ImageVerdict::Refused, {}, cmcQclFile::kNewer, "newer"},
        {"not a clone file", 0, 0x26, ImageVerdict::Accepted, "hello\r\n", cmcQclFile::kFormat, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("bad.kcl", c.address, c.value);
        if (!c.contents.empty())
            std::ofstream(Path("bad.kcl"), std::ios::binary) << c.contents;
        model_.newer = c.newer;
        fakes_.boxes.ClearShown();
        view_ = {};
        const cmcEeprom before(document_->Working());

        EXPECT_EQ(document_->LoadFile(Path("bad.kcl")), c.expected);

        EXPECT_FALSE(cmcEeprom::Differs(document_->Working(), before));
        EXPECT_TRUE(document_->IsUntitled());
        EXPECT_TRUE(settings_->Recent.Entries().empty());
        EXPECT_EQ(model_.loaded, 0);
        EXPECT_EQ(view_.closed, 0);
        EXPECT_EQ(view_.busyDepth, 0);
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_NE(fakes_.boxes.Shown().front().text.find(c.message), std::string::npos)
            << fakes_.boxes.Shown().front().text;
    }
    // Cancelled dialogs: nothing read, nothing written, nothing told.
    fakes_.dialogs.QueueAnswer(std::nullopt);
    EXPECT_EQ(document_->OpenFile(), 1);
    fakes_.dialogs.QueueAnswer(std::nullopt);
    EXPECT_EQ(document_->SaveFileAs(), 1);
    EXPECT_TRUE(document_->IsUntitled());
    EXPECT_EQ(model_.loaded, 0);
}

// A save that cannot be written leaves the document modified under its old name.
TEST_F(KlonraDocumentTest, AFailedSaveKeepsTheDocumentModified)
{
    document_->SetFileName(Path("radio.kcl"));
    Change();
    EXPECT_NE(document_->SaveFile(Path("no-such-folder/radio.kcl")), 0);
    EXPECT_TRUE(document_->IsModified());
    EXPECT_EQ(document_->FilePath(), Path("radio.kcl"));
    EXPECT_TRUE(settings_->Recent.Entries().empty());
    EXPECT_FALSE(fakes_.boxes.Shown().empty()) << "the failure is told";
    EXPECT_EQ(view_.busyDepth, 0);
}

// The print command asks for a printer only when there is one; without, a box says so.
TEST_F(KlonraDocumentTest, APrinterIsNeededToPrint)
{
    for (const bool has : {true, false}) {
        SCOPED_TRACE(has);
        fakes_.printers.SetHasPrinter(has);
        fakes_.boxes.ClearShown();
        EXPECT_EQ(document_->CheckPrinter(), has);
        ASSERT_EQ(fakes_.boxes.Shown().size(), has ? 0u : 1u);
        if (!has) {
            EXPECT_EQ(fakes_.boxes.Shown().front().text, table_.GetBlock("GI_Sys_Printer_NoPrinter"));
            EXPECT_EQ(fakes_.boxes.Shown().front().flags, platform::MB_OK | platform::MB_ICONERROR);
        }
    }
}

} // namespace
