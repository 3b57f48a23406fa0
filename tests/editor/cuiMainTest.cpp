// Klonra's application object and main window, offscreen, on the shipped text table.
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/ModelImages.h"

#include "core/cmcEeprom.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiTree.h"
#include "editor/app/cuiToolBar.h"
#include "editor/sheets/cuiGrid.h"
#include "platform/ProgramPath.h"
#include "platform/testing/ManualClock.h"

#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <filesystem>

using namespace klonra;

namespace {

using editortest::KlonraTest;

// The image checks of an offered image: identity bytes, byte 264 and the maker signature.
TEST_F(KlonraTest, CheckImage)
{
    cmcEeprom good;
    good.Resize(8192);
    const std::uint8_t identity[] = {0x26, 0x22, 0x01};
    good.WriteBlock(0, identity, 3);
    good.WriteBlock(256, "OvekZ640", 8);
    good.SetByte(264, 0x02);
    struct Case {
        const char* name;
        int address;
        std::uint8_t value;
        bool checkSignature;
        ImageVerdict expected;
    } cases[] = {
        {"valid", 0, 0x26, true, ImageVerdict::Accepted},
        {"byte 264 is 3", 264, 0x03, true, ImageVerdict::Refused},
        {"model byte 1", 1, 0x23, false, ImageVerdict::Refused},
        {"byte 2", 2, 0x02, false, ImageVerdict::Refused},
        {"signature differs, checked", 263, '1', true, ImageVerdict::Refused},
        {"signature differs, not checked", 263, '1', false, ImageVerdict::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmcEeprom image(good);
        image.SetByte(c.address, c.value);
        EXPECT_EQ(main_->CheckImage(image, c.checkSignature), c.expected);
    }

    // The skip flag lets one image without the signature through, then clears itself.
    cmcEeprom unsigned_(good);
    unsigned_.SetByte(256, 'X');
    main_->skipSignature = 1;
    EXPECT_EQ(main_->CheckImage(good.GetByte(264) == 2 ? unsigned_ : good, true), ImageVerdict::Accepted);
    EXPECT_EQ(main_->skipSignature, 0);
    EXPECT_EQ(main_->CheckImage(unsigned_, true), ImageVerdict::Refused);
    // A rejection leaves the flag as it was.
    main_->skipSignature = 1;
    cmcEeprom wrong(good);
    wrong.SetByte(264, 3);
    EXPECT_EQ(main_->CheckImage(wrong, true), ImageVerdict::Refused);
    EXPECT_EQ(main_->skipSignature, 1);
}

TEST_F(KlonraTest, TheWindowShowsTheInitialImageAsAnUntitledDocument)
{
    BuildForm();
    EXPECT_EQ(form_->windowTitle().toStdString(), "Untitled - Klonra");
    EXPECT_TRUE(form_->isVisible());
    // The working image is the LMR initial image, saved and not modified.
    EXPECT_EQ(main_->WorkingEeprom().GetByte(0), 0x26);
    EXPECT_EQ(main_->WorkingEeprom().GetByte(337) & 0x10, 0);
    EXPECT_FALSE(main_->IsModified());
    // The menu, the tool bar and the tree come from the text table; the first node's sheet is open.
    ASSERT_FALSE(form_->menuBar()->actions().isEmpty());
    EXPECT_EQ(form_->menuBar()->actions().front()->text().toStdString(), "&File");
    ASSERT_NE(main_->ToolBar(), nullptr);
    EXPECT_GE(main_->ToolBar()->Buttons().size(), 3u);
    ASSERT_NE(main_->Tree(), nullptr);
    EXPECT_GE(main_->Tree()->TopLevelCount(), 1);
    EXPECT_EQ(main_->Tree()->TopLevel(0)->text(0).toStdString(), "OV-Z640 (LMR)");
    ASSERT_NE(main_->CurrentSheet(), nullptr);
    EXPECT_EQ(main_->CurrentSheet()->SheetName(), main_->Tree()->SelectedCell()->text);
    Screenshot("klonra-start");
}

// The tree panel takes the stored width, at least the splitter's minimum of 8 pixels.
TEST_F(KlonraTest, TheTreePanelTakesTheStoredWidth)
{
    for (const auto& [stored, width] : {std::pair{3, 8}, std::pair{250, 250}}) {
        SCOPED_TRACE(stored);
        environ_->SplitterV = stored;
        BuildForm();
        auto* split = qobject_cast<QSplitter*>(form_->centralWidget());
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->sizes().front(), width);
        form_.reset();
    }
}

// Menu items and tool-bar buttons show what their cells say.
TEST_F(KlonraTest, MenuAndToolBarFollowTheirCells)
{
    BuildForm();
    environ_->Recent.InsertTop(Path("b.kcl"));
    environ_->Recent.InsertTop("/R&D/a.kcl");
    environ_->ComPort = 3;
    bus_->Send(EvRefreshMenusAndBar, 0, 0);
    QMenu* file = form_->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    std::vector<std::string> recent;
    for (QAction* item : file->actions()) {
        if (const cmcCellObj* cell = main_->Menu()->CellOf(item);
            cell != nullptr && cell->cellId == CL_Menu_File_Recent) {
            recent.push_back(item->isVisible() ? item->text().toStdString() : "(hidden)");
            if (cell->index >= 2) {
                EXPECT_FALSE(item->isEnabled());
            }
        }
    }
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent[0], "&1 /R&&D/a.kcl") << "an \"&\" of the path is shown as itself";
    EXPECT_EQ(recent[1], "&2 b.kcl") << "a file of the document folder shows its name alone";
    EXPECT_EQ(recent[2], "(hidden)");
    // The COM buttons: the one of the chosen port is pressed.
    std::vector<bool> pressed;
    for (const cuiToolBar::Button& button : main_->ToolBar()->Buttons()) {
        if (button.cell != nullptr && button.cell->cellId == CL_Menu_Port_Com)
            pressed.push_back(button.action->isChecked());
    }
    EXPECT_EQ(pressed, (std::vector<bool>{false, false, true, false}));
}

// EvStatusMessage paints the status panel with its colours and text.
TEST_F(KlonraTest, StatusMessagesPaintTheStatusPanel)
{
    BuildForm();
    bus_->SendText(EvStatusMessage, 0x000000FF /* red text */, 0x0000FF00 /* lime */, "Copied 3 channels");
    EXPECT_EQ(main_->StatusText(), "Copied 3 channels");
    QWidget* panel = main_->StatusPanel();
    ASSERT_NE(panel, nullptr);
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() - 2, 1), QColor(0, 255, 0)) << "background";
    bool red = false;
    for (int x = 0; x < image.width() / 2 && !red; ++x)
        for (int y = 0; y < image.height() && !red; ++y)
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60;
    EXPECT_TRUE(red) << "the text in its colour";
}

TEST_F(KlonraTest, AReopenedSheetGetsItsCursorAndScrollPositionBack)
{
    BuildForm();
    main_->OpenSheetByName("GI_Sheet_A");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SelectCell(3, 40);
    sheet->Grid()->SetTopLeft(2, 30);
    ASSERT_EQ(sheet->TopRow(), 30) << "the sheet is longer than its panel";
    ASSERT_EQ(sheet->LeftCol(), 2) << "and wider";
    main_->OpenSheetByName("GI_Sheet_B");
    main_->CurrentSheet()->SelectCell(1, 1);
    main_->OpenSheetByName("GI_Sheet_A");
    EXPECT_EQ(main_->CurrentSheet()->Row(), 40);
    EXPECT_EQ(main_->CurrentSheet()->Col(), 3);
    EXPECT_EQ(main_->CurrentSheet()->TopRow(), 30);
    EXPECT_EQ(main_->CurrentSheet()->LeftCol(), 2);
    // One entry per name, newest first.
    main_->CloseSheet();
    ASSERT_GE(main_->SheetPositions().size(), 2u);
    EXPECT_EQ(main_->SheetPositions()[0].sheetName, "GI_Sheet_A");
    EXPECT_EQ(main_->SheetPositions()[1].sheetName, "GI_Sheet_B");
    int a = 0;
    for (const auto& p : main_->SheetPositions())
        a += p.sheetName == "GI_Sheet_A";
    EXPECT_EQ(a, 1);
}

// A cell of the open sheet that opens another sheet closes its own sheet while it runs.
TEST_F(KlonraTest, ACellOpeningAnotherSheetClosesItsOwnOnceItIsDone)
{
    BuildForm();
    main_->OpenSheetByName("GI_Sheet_Link");
    QPointer<cuiSheet> link(main_->CurrentSheet());
    ASSERT_FALSE(link.isNull());
    QTest::keyClick(link->Grid(), Qt::Key_Return);
    ASSERT_NE(main_->CurrentSheet(), nullptr);
    EXPECT_EQ(main_->CurrentSheet()->SheetName(), "GI_Sheet_B");
    EXPECT_FALSE(link.isNull()) << "still on its way out";
    testsupport::FlushEvents();
    EXPECT_TRUE(link.isNull());
    EXPECT_EQ(main_->SheetPositions().front().sheetName, "GI_Sheet_Link");
}

// Counts the warning checks.
class CountingMain final : public indMain {
public:
    using indMain::indMain;
    void CheckWarnings(int* errors, int* warnings) override
    {
        ++checks;
        indMain::CheckWarnings(errors, warnings);
    }
    int checks = 0;
};

class WarningCheckTest : public KlonraTest {
protected:
    std::unique_ptr<indMain> MakeMain() override { return std::make_unique<CountingMain>(context_); }
    CountingMain& Counting() { return static_cast<CountingMain&>(*main_); }
};

TEST_F(WarningCheckTest, ABurstOfChangesIsCheckedOnce250MsAfterTheLast)
{
    BuildForm();
    platform::ManualClock clock(1000);
    platform::SetClock(&clock);
    const int before = Counting().checks;
    main_->ScheduleWarningCheck();
    clock.Advance(100);
    main_->OnTick();
    main_->ScheduleWarningCheck();
    clock.Advance(100);
    main_->OnTick();
    main_->ScheduleWarningCheck();
    clock.Advance(249);
    main_->OnTick();
    EXPECT_EQ(Counting().checks, before);
    clock.Advance(1);
    main_->OnTick();
    EXPECT_EQ(Counting().checks, before + 1);
    clock.Advance(1000);
    main_->OnTick();
    EXPECT_EQ(Counting().checks, before + 1);
    platform::SetClock(nullptr);
}

TEST_F(KlonraTest, ClosingIsRefusedWhileTheFormIsDisabledOrOnCancel)
{
    BuildForm();
    form_->setEnabled(false);
    EXPECT_FALSE(form_->close());
    form_->setEnabled(true);

    main_->WorkingEeprom().SetByte(500, main_->WorkingEeprom().GetByte(500) ^ 1);
    boxes_.QueueAnswer(platform::IDCANCEL);
    environ_->Left = -1;
    environ_->SplitterV = -1;
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(environ_->Left, -1) << "Cancel stores nothing";
    EXPECT_EQ(environ_->SplitterV, -1);

    // No: closes without saving and keeps the window's placement and tree width.
    form_->move(40, 30);
    boxes_.QueueAnswer(platform::IDNO);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(environ_->Left, form_->pos().x());
    EXPECT_EQ(environ_->Top, form_->pos().y());
    EXPECT_EQ(environ_->Width, form_->width());
    EXPECT_GE(environ_->SplitterV, 8);
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Do you want to save the changes to Untitled?");
    EXPECT_EQ(boxes_.Shown()[0].flags, platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
}

// Every node of the shipped tree opens its sheet, which paints and takes a key.
TEST_F(KlonraTest, EveryTreeNodeOpensAPaintedSheet)
{
    BuildForm();
    for (QTreeWidgetItem* node : main_->Tree()->Nodes()) {
        const cmcCellObj* cell = cuiTree::CellOf(node);
        ASSERT_NE(cell, nullptr);
        SCOPED_TRACE(cell->text);
        main_->Tree()->View()->setCurrentItem(node);
        Settle();
        ASSERT_NE(main_->CurrentSheet(), nullptr);
        EXPECT_EQ(main_->CurrentSheet()->SheetName(), cell->text);
        EXPECT_GT(main_->CurrentSheet()->RowCount(), 1);
        main_->CurrentSheet()->FocusGrid();
        QTest::keyClick(main_->CurrentSheet()->Grid(), Qt::Key_Down);
        const QImage image = form_->grab().toImage();
        EXPECT_FALSE(image.isNull());
        std::string name = "sheet-" + cell->text;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' ? c : '_';
        Screenshot(name.c_str());
    }
}

// The memory-channel branch holds the bank-layout node and one node per bank, named by the
// banks of the image.
TEST_F(KlonraTest, TheTreeShowsTheBanksOfTheImage)
{
    BuildForm();
    QTreeWidgetItem* channels = main_->Tree()->FindNode("GI_Sheet_Memory_CH_Top");
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->childCount(), 9);
    EXPECT_EQ(cuiTree::CellOf(channels->child(0))->text, "GI_Sheet_BankOp");
    EXPECT_EQ(cuiTree::CellOf(channels->child(3))->text, "[St_ChBank]GI_Sheet_Mch_Lmr,Bank 2");
    EXPECT_EQ(channels->child(3)->text(0).toStdString(), "3: BANK 3  ");
}

// The model type changes from the menu after its question, with the new type's initial image
// as an untitled document; a file of the other type switches without asking.
TEST_F(KlonraTest, TheModelTypeFollowsTheMenuAndTheImage)
{
    BuildForm();
    boxes_.QueueAnswer(platform::IDCANCEL);
    main_->ChangeModel(1, true);
    EXPECT_EQ(environ_->ModelType, 0) << "Cancel changes nothing";
    boxes_.QueueAnswer(platform::IDOK);
    main_->ChangeModel(1, true);
    EXPECT_EQ(environ_->ModelType, 1);
    EXPECT_NE(main_->WorkingEeprom().GetByte(337) & 0x10, 0) << "the PMR initial image";
    EXPECT_FALSE(main_->IsModified());
    EXPECT_EQ(main_->Tree()->TopLevel(0)->text(0).toStdString(), "OV-Z640 (PMR)");
    EXPECT_EQ(cuiTree::CellOf(main_->Tree()->FindNode("GI_Sheet_Memory_CH_Top")->child(1))->text,
              "[St_ChBank]GI_Sheet_Mch_Pmr,Bank 0");

    // An LMR file opened while in PMR: LMR without a question.
    std::filesystem::copy_file(platform::ProgramFolder() + "/Z640Lmr.kcl", Path("lmr.kcl"));
    ASSERT_EQ(main_->LoadFile(Path("lmr.kcl")), 0);
    EXPECT_EQ(environ_->ModelType, 0);
    EXPECT_EQ(main_->Tree()->TopLevel(0)->text(0).toStdString(), "OV-Z640 (LMR)");
}

// A normal close writes the window's place and the tree width into the settings file.
TEST_F(KlonraTest, ANormalCloseWritesTheSettings)
{
    environ_->SplitterV = 230;
    BuildForm();
    form_->resize(700, 500);
    EXPECT_TRUE(form_->close());
    const std::string settings = SettingsLeft();
    EXPECT_NE(settings.find("\"Width\"=dword:000002bc"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"SplitterV\"=dword:000000e6"), std::string::npos) << settings;
}

// Without its initial image the program cannot start: the file's error, then the fatal box.
TEST_F(KlonraTest, AMissingInitialImageEndsTheProgram)
{
    EXPECT_DEATH(
        {
            std::vector<std::string> lines = editortest::ShippedLines();
            std::replace(lines.begin(), lines.end(), std::string("Z640Lmr.kcl"), std::string("Missing.kcl"));
            cmcGTex table;
            table.OpenLines(lines);
            CoreContext().textTable = &table;
            context_.texts = &table;
            main_->LoadInitialImage(0);
        },
        "Cannot open '.*/Missing.kcl'\\.");
}

} // namespace
