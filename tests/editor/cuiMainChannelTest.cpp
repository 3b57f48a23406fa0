// The main object's side of the channel commands: the insert and delete events on the
// working image of the model type, the pop-up commands run through the cell host, and a
// question about channels the insert would push out, answered No in the window.
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/LetteredChannels.h"

#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/datCh.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/sheets/cuiSheet.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace klonra;

namespace {

class ChannelEventsTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        bus_->AddListener(&ChannelEventsTest::Record, this);
    }
    void TearDown() override
    {
        bus_->RemoveListener(&ChannelEventsTest::Record, this);
        KlonraTest::TearDown();
    }
    static void Record(void* data, const cmcEvent& event)
    {
        auto* self = static_cast<ChannelEventsTest*>(data);
        if (event.type != EvInsertChannel && event.type != EvDeleteChannel && event.type != EvStatusMessage)
            self->events_.push_back({event.type, static_cast<int>(event.integer)});
    }

    ImageSpan Working() { return ImageSpan(main_->WorkingEeprom().Data(), 8192); }
    ImageSpan Initial() { return ImageSpan(main_->InitialImage().Data(), 8192); }
    int Kind() const { return environ_->ModelType == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr; }

    // Bank 0 holds channels 0..3 and bank 1 4..7, named "CH0" .. "CH7"; the initial image's
    // channels are named "BLANK" and empty. Channel 3's entry byte 28 holds 0x85.
    void Prepare()
    {
        SetBankChCount(Working(), 0, 4);
        SetBankChCount(Working(), 1, 4);
        for (int i = 0; i < 128; ++i) {
            datCh blank(Initial());
            blank.Load(Kind(), i);
            std::copy_n("BLANK   ", 8, blank.name.begin());
            blank.SetInUse(false);
            blank.StoreAt(Kind(), i);
        }
        for (int i = 0; i < 8; ++i) {
            datCh record(Working());
            record.Load(Kind(), i);
            const std::string name = "CH" + std::to_string(i) + "     ";
            std::copy_n(name.begin(), 8, record.name.begin());
            record.SetInUse(true);
            record.rxFreq = 150000000;
            record.StoreAt(Kind(), i);
        }
        Working()[1210 + 32 * 3 + 28] = 0x85;
    }
    std::string Name(int i)
    {
        datCh record(Working());
        record.Load(Kind(), i);
        std::string name(record.name.begin(), record.name.end());
        return name.substr(0, name.find(' '));
    }

    std::vector<std::pair<int, int>> events_; // type and integer, but the commands' own
};

TEST_F(ChannelEventsTest, InsertAndDeleteShiftTheModelsChannelsAndCountTheBank)
{
    // The channels move as records of the model type: only a PMR channel keeps the top bit
    // of its byte 28.
    for (const auto& [modelType, byte28] : {std::pair{0, 0x05}, std::pair{1, 0x85}}) {
        SCOPED_TRACE(modelType);
        environ_->ModelType = modelType;
        Prepare();
        events_.clear();
        bus_->Send(EvInsertChannel, 0, 2);
        EXPECT_EQ(Name(2), "BLANK");
        EXPECT_EQ(Name(3), "CH2");
        EXPECT_EQ(Name(8), "CH7");
        EXPECT_EQ(Working()[1210 + 32 * 4 + 28], byte28);
        EXPECT_EQ(GetBankChCount(Working(), 0), 5);
        EXPECT_EQ(events_, (std::vector<std::pair<int, int>>{{EvAddBankRow, 0}, {EvRefreshBankTitle, 0}}));

        events_.clear();
        bus_->Send(EvDeleteChannel, 0, 2);
        EXPECT_EQ(Name(2), "CH2");
        EXPECT_EQ(Name(7), "CH7");
        EXPECT_EQ(Name(127), "BLANK");
        EXPECT_EQ(GetBankChCount(Working(), 0), 4);
        EXPECT_EQ(events_, (std::vector<std::pair<int, int>>{
                               {EvRemoveBankRow, 0}, {EvRefreshBankTitle, 0}, {EvRedrawIndexAtLeast, 2}}));

        // Bank 2 holds no channel to delete: nothing moves, no count goes below 0.
        events_.clear();
        bus_->Send(EvDeleteChannel, 2, 3);
        EXPECT_EQ(Name(3), "CH3");
        EXPECT_EQ(GetBankChCount(Working(), 2), 0);
        EXPECT_TRUE(events_.empty());
    }
}

TEST_F(ChannelEventsTest, PopupCommandsRunThroughTheCellHost)
{
    Prepare();
    datCh record(Working());
    record.Load(Kind(), 0);
    cmcCellCapsule capsule;
    main_->ChannelCommand(CL_PMenu_Copy, capsule, record, 0, 3, 0);
    EXPECT_TRUE(main_->ClipboardHolds(Kind()));
    EXPECT_EQ(main_->StatusText(), table_.GetLine("GI_AppMess_S_Copy", 0));

    record.Load(Kind(), 1);
    main_->ChannelCommand(CL_PMenu_Insert, capsule, record, 0, 3, 0);
    EXPECT_EQ(Name(1), "BLANK");
    EXPECT_EQ(Name(2), "CH1");
    EXPECT_EQ(GetBankChCount(Working(), 0), 5);
    EXPECT_EQ(main_->StatusText(), table_.GetLine("GI_AppMess_S_Insert", 0));
}

// The shipped pop-up menus of the record rows: every command for memory channels, none that
// inserts, deletes or clears for the other records.
TEST_F(ChannelEventsTest, ShippedRowMenusOfferTheirCommands)
{
    constexpr int kSeparator = -1;
    const std::vector<std::pair<std::string, std::vector<int>>> menus = {
        {"GI_PMenu_Mch",
         {CL_PMenu_Edit, kSeparator, CL_PMenu_Copy, CL_PMenu_Paste, kSeparator, CL_PMenu_CarryUp, CL_PMenu_CarryDown,
          kSeparator, CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_Insert}},
        {"GI_PMenu_Rec",
         {CL_PMenu_Edit, kSeparator, CL_PMenu_Copy, CL_PMenu_Paste, kSeparator, CL_PMenu_CarryUp, CL_PMenu_CarryDown}},
    };
    for (const auto& [name, expected] : menus) {
        SCOPED_TRACE(name);
        QMenu root;
        cuiMenu menu(&root, &root, context_, name);
        menu.Build();
        std::vector<int> items;
        for (QAction* item : root.actions())
            items.push_back(item->isSeparator() ? kSeparator : menu.CellOf(item)->cellId);
        EXPECT_EQ(items, expected);
    }
}

// Channel 128, stored behind the last bank, would be pushed out by an insert in bank 1. No to
// the question, asked from the row's pop-up menu or by Space on the bank's channel count, leaves
// everything as it was: the channels, the modified state, the status line and the rows selected.
TEST_F(ChannelEventsTest, NoToPushingAChannelOutLeavesTheWindowAsItWas)
{
    // Prepared once the window has taken its first image.
    ASSERT_TRUE(BuildActiveForm());
    const ImageSpan image = Working();
    for (int b = 0; b < kBankCount; ++b)
        SetBankChCount(image, b, b == 0 ? 10 : 0);
    for (int i = 0; i < 10; ++i)
        channeltest::FillChannel(image, i, 'W', true);
    channeltest::FillChannel(image, 127, 'W', true);
    main_->Document().MarkSaved();
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    const std::string question = table_.GetLine("GI_AppMess_Conv_PushOut", 0) +
                                 "\n    Channel 128    151.587500 MHz\n" + table_.GetLine("GI_AppMess_Conv_PushOut", 3);

    // The sheet's cell of the key, in the grid's coordinates.
    const auto cellOf = [](cuiSheet& sheet, int cellId, int index) {
        for (int row = 0; row < sheet.RowCount(); ++row)
            for (int col = 0; col < sheet.ColCount(); ++col)
                if (sheet.CellAt(col, row).cellId == cellId && sheet.CellAt(col, row).index == index)
                    return sheet.Grid()->CellRect(col, row).center();
        ADD_FAILURE() << "no cell " << cellId << "[" << index << "]";
        return QPoint();
    };
    const auto selected = [](cuiSheet& sheet) {
        std::vector<bool> cells;
        for (int row = 0; row < sheet.RowCount(); ++row)
            for (int col = 0; col < sheet.ColCount(); ++col)
                cells.push_back(sheet.CellSlot(col, row).Has(clsSheetCellId::kSelected));
        return cells;
    };
    const auto expectNothingChanged = [&](const char* how, const std::string& status) {
        SCOPED_TRACE(how);
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{question}));
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), before);
        EXPECT_FALSE(main_->Document().IsModified());
        EXPECT_EQ(main_->StatusText(), status);
    };

    // Insert from the pop-up menu over channels 1-3 .. 1-5, selected with the mouse.
    main_->OpenSheetByName("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    ASSERT_TRUE(Settle());
    cuiSheet* sheet = main_->CurrentSheet();
    sheet->FocusGrid();
    ASSERT_TRUE(Until([&] { return sheet->Grid()->hasFocus() && sheet->ContextMenu() != nullptr; }));
    QWidget* grid = sheet->Grid()->viewport();
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellOf(*sheet, CL_Mch_FreqR, 2));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, cellOf(*sheet, CL_Mch_FreqR, 4));
    ASSERT_TRUE(sheet->SelectionActive());
    const std::vector<bool> rows = selected(*sheet);
    bus_->SendText(EvStatusMessage, clWindowText, clBtnFace, "Before");
    QTest::mousePress(grid, Qt::RightButton, {}, cellOf(*sheet, CL_Mch_FreqR, 4));
    QTest::mouseRelease(grid, Qt::RightButton, {}, cellOf(*sheet, CL_Mch_FreqR, 4));
    QMenu* popup = sheet->PopupMenu();
    ASSERT_TRUE(Until([&] { return popup->isVisible(); }));
    QAction* insert = sheet->ContextMenu()->FindItem(CL_PMenu_Insert);
    ASSERT_NE(insert, nullptr);
    boxes_.QueueAnswer(platform::IDNO);
    insert->trigger();
    popup->close();
    ASSERT_TRUE(Until([&] { return boxes_.Shown().size() == 1u && !popup->isVisible(); }));
    testsupport::FlushEvents();
    expectNothingChanged("Insert from the pop-up menu", "Before");
    EXPECT_TRUE(sheet->SelectionActive());
    EXPECT_EQ(selected(*sheet), rows);
    Screenshot("pushout-no-selection");

    // Space on bank 1's channel count on the bank layout.
    main_->OpenSheetByName("GI_Sheet_BankOp");
    ASSERT_TRUE(Settle());
    sheet = main_->CurrentSheet();
    form_->activateWindow();
    ASSERT_TRUE(Until([this] { return form_->isActiveWindow(); }));
    sheet->FocusGrid();
    sheet->JumpTo(CT_BankOp, CL_Mch_Bank, 0);
    ASSERT_EQ(QApplication::focusWidget(), sheet->Grid());
    bus_->SendText(EvStatusMessage, clWindowText, clBtnFace, "Before");
    boxes_.QueueAnswer(platform::IDNO);
    QTest::keyClick(sheet->Grid(), Qt::Key_Space);
    testsupport::FlushEvents();
    // (A key on the grid clears the status line, whatever it does.)
    expectNothingChanged("Space on the channel count", "");
}

} // namespace
