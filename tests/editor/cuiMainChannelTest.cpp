// The main object's side of the channel commands: the insert and delete events on the
// working image of the model type, and the pop-up commands run through the cell host.
#include "tests/editor/KlonraFixture.h"

#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/datCh.h"
#include "editor/sheets/cuiMenu.h"

#include <QAction>
#include <QMenu>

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

} // namespace
