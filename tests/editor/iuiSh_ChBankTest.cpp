// The channel-bank sheet: rows that follow the bank's channels, the row events of channel
// insertion and deletion, the title and the current-bank answer; and the program's bank
// sheets opened from the tree for both model types.
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/SheetFixture.h"

#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "editor/app/cuiTree.h"
#include "editor/sheets/iuiSh_ChBank.h"
#include "editor/sheets/iuiSh_Common.h"
#include "tests/support/FakeWorkspace.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

#include <cstring>

using namespace klonra;

namespace {

using sheettest::SheetTest;

// Five head rows, then the bank loop of one row.
const std::vector<std::string> kBankLayout{
    "{WH}head|{WH}A",
    "{WH}1",
    "{WH}2",
    "{WH}3",
    "{WH}4",
    ":(LoopFrom)",
    "{WH(%CT_Mch.CL_Mch_No[@ch0])}000|{SWH(%CT_Mch.CL_Mch_FreqR[@ch0])}000.000",
    ":(LoopTo)",
};
const std::vector<std::string> kBankTexts{
    "#GI_AppInd_MchSheet_Printer_Head",
    "Head",
    "#GI_AppInd_MchSheet_Printer_DaruZuvev",
    "Flagged",
};

class BankSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        context_.workspace = &workspace_;
    }
    void Counts(const std::vector<int>& counts)
    {
        for (int b = 0; b < kBankCount; ++b)
            workspace_.SetBankCount(b, b < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(b)] : 0);
    }
    // A bank sheet on the test layout with the argument text, not built.
    iuiSh_ChBank& MakeBank(const std::string& arguments)
    {
        Table(kBankLayout, "(TitleString=Bank)(FixedRows=5)(MultiSelect=Line)", "{<-}", kBankTexts);
        auto sheet = std::make_unique<iuiSh_ChBank>(&parent_, nullptr, 0, 0, context_, "S", nullptr);
        sheet->SetBehaviour(&SheetTest::Behaviour, this);
        sheet->SetArguments(arguments);
        iuiSh_ChBank& bank = *sheet;
        sheet_ = std::move(sheet);
        return bank;
    }
    iuiSh_ChBank& BuildBank(const std::string& arguments)
    {
        iuiSh_ChBank& bank = MakeBank(arguments);
        bank.Build();
        return bank;
    }
    static bool MultiSelectable(iuiSh_ChBank& sheet, int row)
    {
        return sheet.CellSlot(1, row).Has(clsSheetCellId::kMultiSelectable);
    }

    testsupport::FakeWorkspace workspace_;
};

// The loop shows the bank's channels, and on screen one empty row behind them that cannot
// be multi-selected; the table's rows behind the shown ones are ready with the next indexes.
// A bank without channels, or no bank at all, is not printed.
TEST_F(BankSheetTest, TheLoopShowsTheBanksChannelsAndOneEmptyRow)
{
    const struct {
        const char* name;
        std::vector<int> counts;
        const char* arguments;
        bool printer;
        int rows;      // 5 head rows and the loop's
        int loopFirst; // -1: no loop rows
        int first;     // index of the first loop row
        bool printable;
    } cases[] = {
        {"a bank without channels", {0, 4}, "Bank 0", false, 6, 5, 0, false},
        {"the third bank", {3, 4, 5}, "Bank 2", false, 11, 5, 7, true},
        {"the third bank on a printer", {3, 4, 5}, "Bank 2", true, 10, 5, 7, true},
        {"an empty bank on a printer", {0}, "Bank 0", true, 5, -1, 0, false},
        {"no bank number: bank 0", {2}, "Bank", false, 8, 5, 0, true},
        {"a bank past the last", {2}, "Bank 8", false, 5, -1, 0, false},
        {"a negative bank", {2}, "Bank -1", false, 5, -1, 0, false},
        {"a count past channel 128", {100, 100}, "Bank 1", false, 34, 5, 100, true},
        {"a bank that starts past channel 128", {200, 5}, "Bank 1", false, 6, 5, 200, false},
    };
    QImage page(100, 100, QImage::Format_RGB32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Counts(c.counts);
        iuiSh_ChBank& sheet = MakeBank(c.arguments);
        if (c.printer)
            sheet.SetPrinter(&page);
        sheet.Build();
        ASSERT_EQ(sheet.RowCount(), c.rows);
        EXPECT_EQ(sheet.LoopFirstRow(), c.loopFirst);
        EXPECT_EQ(sheet.IsPrintable(), c.printable);
        if (c.loopFirst < 0)
            continue;
        for (int r = c.loopFirst; r < iuiSh_ChBank::kTableRows; ++r) {
            SCOPED_TRACE(r);
            const clsSheetCellId* slot = sheet.TableSlot(1, r);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->cell->index, c.first + r - c.loopFirst);
            // Channel rows can be multi-selected, the empty row not; the rows behind copy the last.
            const int row = std::min(r, c.rows - 1);
            EXPECT_EQ(slot->Has(clsSheetCellId::kMultiSelectable), c.printer || row < c.rows - 1);
        }
    }
}

// An inserted channel turns the empty row into a channel row and adds a new empty row; a
// deleted one takes the last channel row away and the cursor up. A bank never goes below no
// channels, and the table never past its 138 rows.
TEST_F(BankSheetTest, InsertedAndDeletedChannelsAddAndTakeRows)
{
    Counts({2});
    iuiSh_ChBank& sheet = BuildBank("Bank 0");
    ASSERT_EQ(sheet.RowCount(), 8);
    EXPECT_FALSE(MultiSelectable(sheet, 7));

    bus_.Send(EvAddBankRow, 0, 0);
    ASSERT_EQ(sheet.RowCount(), 9);
    EXPECT_EQ(Grid().RowCount(), 9);
    EXPECT_TRUE(MultiSelectable(sheet, 7));
    EXPECT_FALSE(MultiSelectable(sheet, 8));
    EXPECT_EQ(sheet.CellAt(1, 8).index, 3);
    EXPECT_EQ(sheet.RowHeight(8), sheet.RowHeight(7));
    EXPECT_EQ(Grid().RowHeight(8), Grid().RowHeight(7));

    sheet.SelectCell(1, 7);
    bus_.Send(EvRemoveBankRow, 0, 0);
    ASSERT_EQ(sheet.RowCount(), 8);
    EXPECT_EQ(Grid().RowCount(), 8);
    EXPECT_FALSE(MultiSelectable(sheet, 7));
    EXPECT_TRUE(MultiSelectable(sheet, 6));
    EXPECT_EQ(Cursor(), std::make_pair(1, 6));

    for (int i = 0; i < 3; ++i)
        bus_.Send(EvRemoveBankRow, 0, 0);
    EXPECT_EQ(sheet.RowCount(), 6) << "the empty row stays";
    EXPECT_EQ(sheet.ChannelCount(), 0);

    Counts({128});
    iuiSh_ChBank& full = BuildBank("Bank 0");
    ASSERT_EQ(full.RowCount(), 134);
    for (int i = 0; i < 5; ++i)
        bus_.Send(EvAddBankRow, 0, 0);
    EXPECT_EQ(full.RowCount(), iuiSh_ChBank::kTableRows);
    EXPECT_EQ(Grid().RowCount(), iuiSh_ChBank::kTableRows);
    EXPECT_EQ(full.CellAt(1, 137).index, 132);
}

// The title label tells the bank, its name (unprintable bytes as '*'), its flag and the
// channels left of all banks, in aqua for a flagged bank and yellow otherwise; the printed
// title tells the same without the count.
TEST_F(BankSheetTest, TheTitleTellsTheBankAndTheChannelsLeft)
{
    const struct {
        std::vector<int> counts;
        int bank;
        const char* name; // 8 bytes
        bool flag;
        std::string label;
        std::string printed;
        QColor color;
    } cases[] = {
        {{100, 28},
         1,
         "AB\x01"
         "CD   ",
         false,
         "Bank 2: AB*CD     (Left CH - 0)",
         "Head 2: AB*CD    ",
         QColor(255, 255, 0)},
        {{10},
         0,
         "CHANNELS",
         true,
         "Bank 1: CHANNELS Flagged (Left CH - 118)",
         "Head 1: CHANNELS Flagged",
         QColor(0, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Counts(c.counts);
        std::memcpy(workspace_.image.data() + 640 + 8 * c.bank, c.name, 8);
        SetBankFlag(c.bank, c.flag);
        iuiSh_ChBank& sheet = BuildBank("Bank " + std::to_string(c.bank));
        ASSERT_NE(sheet.TitleLabel(), nullptr);
        EXPECT_EQ(sheet.TitleLabel()->text().toStdString(), c.label) << "set by building";
        EXPECT_EQ(sheet.TitleLabel()->palette().color(QPalette::WindowText), c.color);
        EXPECT_EQ(sheet.PrintTitle(), c.printed);

        SetBankFlag(c.bank, !c.flag);
        bus_.Send(EvRefreshBankTitle, 0, 0);
        EXPECT_EQ(sheet.TitleLabel()->palette().color(QPalette::WindowText),
                  c.flag ? QColor(255, 255, 0) : QColor(0, 255, 255));
        SetBankFlag(c.bank, false);
    }
}

// The open bank sheet tells the cells which bank is current; a sheet without a bank does not.
TEST_F(BankSheetTest, TheSheetAnswersWhichBankIsCurrent)
{
    Counts({3, 4, 5});
    BuildBank("Bank 2");
    const cmcEvAnswers answers = bus_.Ask(EvAskCurrentBank, 0, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].pointer, 2);
    EXPECT_EQ(answers[0].integer, 7);
    const BankInfo info = GetCurrentBankInfo();
    EXPECT_EQ(info.bank, 2);
    EXPECT_EQ(info.first, 7);
    EXPECT_EQ(info.count, 5);

    BuildBank("Bank 9");
    EXPECT_TRUE(bus_.Ask(EvAskCurrentBank, 0, 0).empty());
}

// A sheet closed from inside its own cell takes no more bank events while it waits to go.
TEST_F(BankSheetTest, AClosedSheetTakesNoMoreBankEvents)
{
    Counts({3});
    BuildBank("Bank 0");
    QPointer<cuiSheet> sheet(sheet_.release());
    cmcEvAnswers answers;
    int rows = 0;
    onRun = [&](cmcCellCapsule&) {
        cuiSheet::Dispose(sheet);
        answers = bus_.Ask(EvAskCurrentBank, 0, 0);
        bus_.Send(EvAddBankRow, 0, 0);
        rows = sheet->RowCount();
        return CellAnswer::kDone;
    };
    sheet->RunCell(1, 5, 13, 0, nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(rows, 9);
    testsupport::FlushEvents();
    EXPECT_TRUE(sheet.isNull());
}

// ---- The program's bank sheets ----------------------------------------------------------------

class BankNodesTest : public editortest::KlonraTest {
protected:
    // Selects the node and waits until its sheet is open.
    cuiSheet* Open(QTreeWidgetItem* node)
    {
        main_->Tree()->View()->setCurrentItem(node);
        const std::string name = cuiTree::CellOf(node)->text;
        Until([&] {
            return !main_->Tree()->ChangePending() && main_->CurrentSheet() != nullptr &&
                   main_->CurrentSheet()->SheetName() == name;
        });
        return main_->CurrentSheet();
    }
};

// Every bank node of the tree opens the sheet of its bank in the model's layout, with the
// bank's channels and an empty row; the top node opens the common-settings sheet.
TEST_F(BankNodesTest, EachBankNodeOpensItsBankSheetForBothModels)
{
    BuildForm();
    for (const int model : {0, 1}) {
        SCOPED_TRACE(model);
        if (model == 1) {
            boxes_.QueueAnswer(platform::IDOK);
            main_->ChangeModel(1, true);
            Settle();
        }
        const std::string layout = model == 1 ? "GI_Sheet_Mch_Pmr" : "GI_Sheet_Mch_Lmr";
        QTreeWidgetItem* channels = main_->Tree()->FindNode("GI_Sheet_Memory_CH_Top");
        ASSERT_NE(channels, nullptr);
        ASSERT_EQ(channels->childCount(), 1 + kBankCount);
        for (int bank = 0; bank < kBankCount; ++bank) {
            SCOPED_TRACE(bank);
            auto* sheet = dynamic_cast<iuiSh_ChBank*>(Open(channels->child(1 + bank)));
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->LayoutName(), layout);
            EXPECT_EQ(sheet->Bank(), bank);
            EXPECT_EQ(sheet->RowCount(), iuiSh_ChBank::kHeadRows + BankChannelCount(bank) + 1);
            EXPECT_EQ(sheet->TitleLabel()->text().toStdString().substr(0, 7), "Bank " + std::to_string(bank + 1) + ":");
            if (bank == 0)
                Screenshot(model == 1 ? "bank-sheet-pmr" : "bank-sheet-lmr");
        }
        EXPECT_NE(dynamic_cast<iuiSh_Common*>(Open(main_->Tree()->TopLevel(0))), nullptr);
        Screenshot(model == 1 ? "common-sheet-pmr" : "common-sheet-lmr");
    }
}

} // namespace
