// Figures the shipped layouts show a technician, in the real main window: the memory figures
// of the Bank Layout sheet, and the digits of each transmit code in the list that picks a code.
#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/CellVocabulary.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/datCh.h"
#include "editor/app/cuiTree.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/cuiFlector.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

using namespace klonra;

namespace {

class LaidOutFiguresTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
    }
    ImageSpan Image() const
    {
        return ImageSpan(main_->WorkingEeprom().Data(), static_cast<std::size_t>(main_->WorkingEeprom().Size()));
    }
    int ChannelKind() const { return main_->ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr; }
    void SwitchModel(int modelType)
    {
        if (main_->ModelType() != modelType)
            main_->ChangeModel(modelType, false);
        // The tree rebuilds and opens its first sheet, which would replace one opened sooner.
        ASSERT_TRUE(Until([&] {
            return main_->CurrentSheet() != nullptr && main_->Tree() != nullptr && !main_->Tree()->ChangePending();
        }));
    }
    cuiSheet& Open(const std::string& name)
    {
        main_->OpenSheetByName(name);
        EXPECT_TRUE(
            Until([&] { return main_->CurrentSheet() != nullptr && main_->CurrentSheet()->SheetName() == name; }));
        return *main_->CurrentSheet();
    }
    // What the sheet shows in its cell of the id and index, as painting asks for it; none when
    // the sheet lays out no such cell.
    std::optional<std::string> Shown(cuiSheet& sheet, int cellId, int index)
    {
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                cmcCellObj& cell = sheet.CellAt(col, row);
                if (cell.cellId != cellId || cell.index != index)
                    continue;
                cmcCellCapsule capsule;
                capsule.cell = &cell;
                indActiveCell::cellBehaviour(&context_, capsule, 0);
                return capsule.outputText;
            }
        }
        return std::nullopt;
    }
    // Types the text on the cell of the open sheet and commits it with Enter.
    void TypeOn(int category, int cellId, int index, const QString& typed)
    {
        cuiSheet& sheet = *main_->CurrentSheet();
        sheet.JumpTo(category, cellId, index);
        QTest::keyClicks(sheet.Grid(), typed.left(1));
        ASSERT_TRUE(Until([&] { return sheet.Editor() != nullptr && sheet.Editor()->isVisible(); }));
        QTest::keyClicks(sheet.Editor(), typed.mid(1));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        ASSERT_TRUE(Until([&] { return !sheet.Editor()->isVisible(); }));
    }
    void SetChannelsInUse(std::initializer_list<int> channels)
    {
        for (int index = 0; index < kChannelCount; ++index) {
            datCh channel(Image());
            channel.Load(ChannelKind(), index);
            const bool inUse = std::find(channels.begin(), channels.end(), index) != channels.end();
            channel.SetInUse(inUse);
            channel.rxFreq = inUse ? 146000000 + 12500 * index : 0;
            channel.txFreq = channel.rxFreq;
            channel.Store();
        }
    }
};

// In bank mode with channels kept behind the last bank, the sheet tells the channels in use in
// the banks from those of the whole memory; a bank grown by hand adds empty channels only, and
// with the banks off every channel is in a bank again.
TEST_F(LaidOutFiguresTest, TheBankLayoutSheetShowsTheMemoryFiguresOfBothModels)
{
    struct Figure {
        int cellId;
        int index;
        const char* shown;
    };
    const auto expect = [this](std::initializer_list<Figure> figures) {
        cuiSheet& sheet = *main_->CurrentSheet();
        for (const Figure& figure : figures) {
            SCOPED_TRACE(std::string(kCellIdNames[figure.cellId]) + "[" + std::to_string(figure.index) + "]");
            EXPECT_EQ(Shown(sheet, figure.cellId, figure.index), std::optional<std::string>(figure.shown));
        }
    };
    for (const int modelType : {0, 1}) {
        SCOPED_TRACE(modelType == 1 ? "PMR" : "LMR");
        SwitchModel(modelType);
        // Banks of 4 and 4 channels; channel 20 lies behind them.
        ResetBankLayout(Image(), true);
        SetChannelsInUse({0, 1, 5, 20});
        Open("GI_Sheet_BankOp");
        expect({{CL_Mch_Bank, 8, "8"},
                {CL_Mch_Bank, 9, "120"},
                {CL_Mch_UsedCHs, 8, "3"},
                {CL_Mch_UsedCHs, 9, "125"},
                {CL_Bank_UsedTotal, 0, "4"},
                {CL_Bank_UsedLeft, 0, "124"}});

        TypeOn(CT_BankOp, CL_Mch_Bank, 1, QStringLiteral("20"));
        EXPECT_EQ(BankChannelCount(1), 20);
        expect({{CL_Mch_Bank, 1, "20"},
                {CL_Mch_Bank, 8, "24"},
                {CL_Mch_Bank, 9, "104"},
                {CL_Mch_UsedCHs, 8, "3"},
                {CL_Bank_UsedTotal, 0, "4"},
                {CL_Bank_UsedLeft, 0, "124"}});

        // Space steps the bank mode to Free: one list of all 128 channels.
        main_->CurrentSheet()->JumpTo(CT_BankOp, CL_Bank_SelBankFree, 0);
        QTest::keyClick(main_->CurrentSheet()->Grid(), Qt::Key_Space);
        ASSERT_TRUE(Until([&] { return !IsBankMode(Image()) && main_->CurrentSheet() != nullptr; }));
        expect({{CL_Mch_Bank, 8, "128"},
                {CL_Mch_UsedCHs, 8, "4"},
                {CL_Bank_UsedTotal, 0, "4"},
                {CL_Bank_UsedLeft, 0, "124"}});
    }
}

// The list that picks a code for a channel shows each transmit code's digits beside its number;
// a click on the digits picks the code.
TEST_F(LaidOutFiguresTest, TheCodeListShowsTheTransmitCodesAndTakesAClickOnTheirDigits)
{
    SwitchModel(1);
    SetChannelsInUse({0});
    datCh first(Image());
    first.Load(8, 0);
    first.codes = {0x12, 0x34, 0x5F, 0xFF};
    first.Store();
    datCh last(Image());
    last.Load(8, 31);
    last.codes = {0x98, 0x76, 0x54, 0x3F};
    last.Store();

    cuiSheet& bank = Open("[St_ChBank]GI_Sheet_Mch_Pmr,Bank 0");
    bank.JumpTo(CT_Mch, CL_Mch_Stn_C, 0);
    // The list as the channel's code cell opens it.
    QRect rect = bank.Grid()->CellRect(bank.Col(), bank.Row());
    cmcCellCapsule opener;
    opener.grid = bank.Grid();
    opener.rect = &rect;
    opener.cell = &bank.CellAt(bank.Col(), bank.Row());
    ASSERT_EQ(opener.cell->cellId, CL_Mch_Stn_C);
    QPointer<cuiFlector> list = new cuiFlector(opener, Flex1, 0, context_, "GI_Sheet_Sel_RxC_AbcCode");
    cuiSheet& codes = *list->Sheet();
    EXPECT_EQ(Shown(codes, CL_Select_TX_Code, 0), std::optional<std::string>("12345"));
    EXPECT_EQ(Shown(codes, CL_Select_TX_Code, 31), std::optional<std::string>("9876543"));

    // The digits of code 1 lie right of its number.
    int col = -1;
    int row = -1;
    for (int r = 0; r < codes.RowCount(); ++r)
        for (int c = 0; c + 1 < codes.ColCount(); ++c)
            if (codes.CellAt(c, r).cellId == Flex1 && codes.CellAt(c, r).index == 1 &&
                codes.CellAt(c + 1, r).cellId == CL_Select_TX_Code && codes.CellAt(c + 1, r).index == 0) {
                col = c + 1;
                row = r;
            }
    ASSERT_GE(col, 0) << "the digits of transmit code 1 beside the number 1";
    QTest::mouseClick(codes.Grid()->viewport(), Qt::LeftButton, {}, codes.Grid()->CellRect(col, row).center());
    ASSERT_TRUE(Until([&] { return list.isNull(); }));
    datCh channel(Image());
    channel.Load(datCh::kKindMchPmr, 0);
    EXPECT_EQ(channel.stnCode, 1);
    first.Load(8, 0);
    EXPECT_EQ(first.codes, (std::array<std::uint8_t, 4>{0x12, 0x34, 0x5F, 0xFF})) << "the list only shows the code";
}

} // namespace
