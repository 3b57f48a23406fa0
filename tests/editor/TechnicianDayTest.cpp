// A technician's day through the real main window against a simulated radio on a
// pseudo-terminal, as a user works it: the menu commands, the tree and keys typed on the
// sheets. Read the radio at high speed, edit a channel and a common setting, save, open the
// file again, write it to the radio, read the radio back, print every sheet; and the same day
// with the radio failing in the middle of the write, which must leave the file and the
// document as they were.
#include "core/CellIdNames.h"
#include "core/cmcQclFile.h"
#include "core/datCh.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/clone/indCloneMan.h"
#include "editor/segments/cuiFSegText.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/sim/SimRadio.h"
#include "tests/support/ReadFile.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <optional>
#include <regex>
#include <tuple>

using namespace klonra;

namespace {

using sim::SimFault;
using sim::SimRadio;
using sim::SimRadioOptions;
using Choice = platform::ScriptedPrinterDialogService::Choice;
using Bytes = std::vector<std::uint8_t>;

constexpr int kCloneEnd = 7679;
constexpr int kTotTimer = 364; // the common time-out timer, in seconds

Bytes Range(const std::uint8_t* data, int first, int last)
{
    return {data + first, data + last + 1};
}

datCh Channel(std::uint8_t* image, int index)
{
    datCh record(ImageSpan(image, indMain::kImageSize));
    record.Load(datCh::kKindMchLmr, index);
    return record;
}

// What the technician edits of a channel, and whether it is in use.
auto Edited(const datCh& r)
{
    return std::tuple(r.IsInUse(), r.rxFreq, r.txFreq, r.name, r.rxTone, r.txTone);
}

class TechnicianDayTest : public editortest::KlonraTest {
protected:
    TechnicianDayTest() : KlonraTest(false) {}

    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
    }
    void TearDown() override
    {
        radio_.reset();
        ::unsetenv("KLONRA_COM1");
        KlonraTest::TearDown();
    }
    void PrepareSettings(indEnviron& settings) override
    {
        settings.ComPort = 1;
        settings.ComSpeedHigh = 1;
    }

    // The radio of the day: the LMR initial image with two channels programmed.
    void StartRadio()
    {
        cmcEeprom image;
        image.Resize(indMain::kImageSize);
        cmcQclFile file;
        file.SetImage(&image);
        file.SetModelCode(indMain::kModelCode);
        file.SetExtraCode(0);
        file.SetMapRevCheck(&KlonraDocument::AcceptMapRevision, nullptr);
        ASSERT_EQ(file.Read(platform::ProgramFolder() + "/Z640Lmr.kcl", main_->CloneRanges(CloneRangeKind::FileLoad)),
                  cmcQclFile::kOk);
        for (const auto& [index, hertz] : {std::pair{0, 146520000}, std::pair{1, 446006250}}) {
            datCh channel = Channel(image.Data(), index);
            channel.SetInUse(true);
            channel.rxFreq = hertz;
            channel.txFreq = hertz;
            channel.Store();
        }
        SimRadioOptions options;
        options.image.assign(image.Data(), image.Data() + image.Size());
        radio_ = std::make_unique<SimRadio>(std::move(options));
        std::string error;
        ASSERT_TRUE(radio_->Start(&error)) << error;
        ::setenv("KLONRA_COM1", radio_->DevicePath().c_str(), 1);
    }

    // Chooses a menu command and lets it run to its end, clone exchanges and all.
    void Menu(int cellId)
    {
        QAction* item = main_->Menu()->FindItem(cellId);
        ASSERT_NE(item, nullptr);
        item->trigger();
        // Each exchange starts the next one from its end: idle is the end of the chain.
        ASSERT_TRUE(Until([this] { return !main_->CloneMan().IsBusy(); }));
        testsupport::FlushEvents();
    }
    // Clicks the tree's node and waits for its sheet.
    void Open(QTreeWidgetItem* node)
    {
        ASSERT_NE(node, nullptr);
        main_->Tree()->View()->setCurrentItem(node);
        ASSERT_TRUE(Settle());
        ASSERT_NE(main_->CurrentSheet(), nullptr);
    }
    // Types the text on the cell of the open sheet and commits it with Enter, in the in-place
    // editor or, for a display text, in the pop-up editor that the first key opens.
    void Type(int category, int cellId, int index, const char* text)
    {
        cuiSheet& sheet = *main_->CurrentSheet();
        sheet.JumpTo(category, cellId, index);
        QTest::keyClicks(sheet.Grid(), QString::fromLatin1(text).left(1));
        Until([&] { return cuiFSegText::Opened() != nullptr || sheet.EditorOpen(); });
        QPlainTextEdit* editor = cuiFSegText::Opened() != nullptr ? cuiFSegText::Opened()->Memo() : sheet.Editor();
        ASSERT_NE(editor, nullptr) << "an editor opens on " << text;
        QTest::keyClicks(editor, QString::fromLatin1(text).mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        Until([&] { return cuiFSegText::Opened() == nullptr && !sheet.EditorOpen(); });
    }
    std::uint8_t* Working() { return main_->WorkingEeprom().Data(); }

    // The morning: the radio read at high speed, a channel's frequency, name and tone and the
    // time-out timer edited on their sheets, saved, and the file opened again.
    void ReadEditSaveReopen()
    {
        Menu(CL_Menu_Clone_Read);
        ASSERT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(radio_->Stats().readBaud, 38400);
        EXPECT_EQ(Range(Working(), 0, kCloneEnd), Range(radio_->Image().data(), 0, kCloneEnd));

        QTreeWidgetItem* channels = main_->Tree()->FindNode("GI_Sheet_Memory_CH_Top");
        ASSERT_NE(channels, nullptr);
        Open(channels->child(1)); // Bank 0, after the bank layout
        Type(CT_Mch, CL_Mch_FreqR, 0, "147.3");
        Type(CT_Mch, CL_Mch_Text, 0, "DEPOT");
        Type(CT_Mch, CL_Mch_CTone_R, 0, "754I");
        Open(main_->Tree()->TopLevel(0)); // the common settings
        Type(CT_Null, CL_Comm_Tot_Timer, 0, "90");
        edited_ = Channel(Working(), 0);
        EXPECT_EQ(edited_.rxFreq, 147300000);
        EXPECT_EQ(std::string(edited_.name.begin(), edited_.name.begin() + 5), "DEPOT");
        EXPECT_EQ(edited_.rxTone.code, 0754);
        EXPECT_EQ(Working()[kTotTimer], 90);
        ASSERT_TRUE(main_->IsModified());

        dialogs_.QueueAnswer(Path("site4.kcl"));
        Menu(CL_Menu_File_Save); // a read document is untitled: Save asks for a name
        ASSERT_FALSE(main_->IsModified());
        saved_ = testsupport::ReadAll(Path("site4.kcl"));
        ASSERT_FALSE(saved_.empty());

        Menu(CL_Menu_File_New);
        EXPECT_NE(Channel(Working(), 0).rxFreq, edited_.rxFreq);
        dialogs_.QueueAnswer(Path("site4.kcl"));
        Menu(CL_Menu_File_Open);
        ASSERT_EQ(main_->FilePath(), Path("site4.kcl"));
        EXPECT_EQ(Edited(Channel(Working(), 0)), Edited(edited_));
        EXPECT_EQ(Working()[kTotTimer], 90);
        EXPECT_TRUE(TakeBoxes().empty());
    }

    std::unique_ptr<SimRadio> radio_;
    datCh edited_;
    std::string saved_;
};

int PdfPages(const std::string& path)
{
    const std::string pdf = testsupport::ReadAll(path);
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST_F(TechnicianDayTest, ReadEditSaveWriteReadBackAndPrint)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    ASSERT_NO_FATAL_FAILURE(ReadEditSaveReopen());

    boxes_.QueueAnswer(platform::IDOK);
    Menu(CL_Menu_Clone_Write);
    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], table_.GetBlock("GI_Mess_CloneWrite_Succeeded"));
    Bytes radioImage = radio_->Image();
    EXPECT_EQ(Edited(Channel(radioImage.data(), 0)), Edited(edited_));
    EXPECT_EQ(radioImage[kTotTimer], 90);

    // The radio read back: the edits came from the radio this time.
    Menu(CL_Menu_File_New);
    Menu(CL_Menu_Clone_Read);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_TRUE(main_->IsUntitled());
    EXPECT_EQ(Edited(Channel(Working(), 0)), Edited(edited_));
    EXPECT_EQ(Working()[kTotTimer], 90);
    EXPECT_EQ(Range(Working(), 0, kCloneEnd), Range(radioImage.data(), 0, kCloneEnd));

    // Every sheet of the tree on paper: each sheet that holds something gives a page at least
    // (of the eight banks only the first holds channels).
    const std::string pdf = Path("site4.pdf");
    fakes_.printers.QueueAnswer(Choice{pdf, 300});
    // The read's document shows its sheet on the next heartbeat; the technician prints it then.
    ASSERT_TRUE(Until([this] { return main_->CurrentSheet() != nullptr; }));
    Menu(CL_Menu_File_Print_All);
    ASSERT_TRUE(Until([this] { return !main_->PrintAllActive(); }, 60000));
    testsupport::FlushEvents();
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_EQ(main_->PrintProgress(), nullptr);
    int sheets = 0;
    for (QTreeWidgetItem* node : main_->Tree()->Nodes()) {
        const std::string name = cuiTree::CellOf(node)->text;
        sheets += !name.empty() && (name.rfind("[St_ChBank]", 0) != 0 || name.ends_with("Bank 0"));
    }
    EXPECT_GE(PdfPages(pdf), sheets);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(TechnicianDayTest, ARadioLostInTheMiddleOfTheWriteHarmsNeitherFileNorDocument)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    ASSERT_NO_FATAL_FAILURE(ReadEditSaveReopen());
    const Bytes working = Range(Working(), 0, indMain::kImageSize - 1);
    const Bytes before = radio_->Image();
    radio_->SetFault(SimFault::PortGone);

    boxes_.QueueAnswer(platform::IDOK);
    Menu(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u) << "the confirmation, then the error";
    EXPECT_EQ(shown[1].substr(0, shown[1].find('\n')),
              table_.GetLine("GI_Mess_CloneErr_Head", dst_CDrv_Result::kSerialWrite));
    EXPECT_GT(radio_->Stats().writeFrames, 0) << "the line went in the middle of the write";
    EXPECT_EQ(radio_->Stats().writesEnded, 0);
    EXPECT_NE(radio_->Image(), before) << "part of the image reached the radio";
    EXPECT_EQ(Range(Working(), 0, indMain::kImageSize - 1), working);
    EXPECT_EQ(testsupport::ReadAll(Path("site4.kcl")), saved_);
    EXPECT_EQ(main_->FilePath(), Path("site4.kcl"));
    EXPECT_FALSE(main_->IsModified());
    EXPECT_TRUE(form_->isEnabled());
}

} // namespace
