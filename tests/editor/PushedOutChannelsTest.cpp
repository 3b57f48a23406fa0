// The three commands that insert memory channels (a bank grown on the bank sheet, Insert on a
// row, a frequency typed on the row behind a bank) push the last channels of the 128 out of the
// image. Channels stored behind the last bank are the user's: a command that would push any of
// them out asks first, and an answer of No leaves the image as it was.
#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/cmcEvMan.h"
#include "core/datCh.h"
#include "core/datClipCh.h"
#include "editor/channels/ChannelCommands.h"
#include "editor/values/FrequencyEditor.h"
#include "tests/editor/CellsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using platform::IDNO;
using platform::IDYES;

enum class Command { kGrowBank, kInsertRows, kTypeOnNewRow };

class PushedOutChannelsTest : public celltest::CellsFixture {
protected:
    void SetUp() override
    {
        CellsFixture::SetUp();
        context_.bus = &bus_;
        CoreContext().eventBus = &bus_;
        bus_.AddListener(&PushedOutChannelsTest::OnEvent, this);
    }
    void TearDown() override
    {
        bus_.RemoveListener(&PushedOutChannelsTest::OnEvent, this);
        CoreContext().eventBus = nullptr;
        CellsFixture::TearDown();
    }
    // The main window's part: the bank on show, and the handler that makes a new channel.
    static void OnEvent(void* data, const cmcEvent& event)
    {
        auto* self = static_cast<PushedOutChannelsTest*>(data);
        if (event.type == EvAskCurrentBank)
            self->bus_.Answer(self->bank_, 0);
        if (event.type == EvStatusMessage)
            ++self->statusTexts_;
        if (event.type == EvInsertChannel)
            ChannelCommands::InsertChannel(&self->bus_, self->Image(), self->Initial(), self->Kind(),
                                           static_cast<int>(event.pointer), static_cast<int>(event.integer));
    }

    ImageSpan Image() { return ImageSpan(workspace_.image.data(), workspace_.image.size()); }
    ImageSpan Initial() { return ImageSpan(host_.initial.data(), host_.initial.size()); }
    int Kind() const { return workspace_.modelType == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr; }
    static int Hertz(int channel) { return 150000000 + 25000 * channel; }

    // Banks of the counts; channels 0..used-1 in use, and the channels of behind, each on its
    // own frequency.
    void Fill(const std::vector<int>& counts, int used, const std::vector<int>& behind)
    {
        workspace_.image.fill(0);
        for (int b = 0; b < kBankCount; ++b)
            workspace_.SetBankCount(b, b < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(b)] : 0);
        std::vector<int> inUse = behind;
        for (int i = 0; i < used; ++i)
            inUse.push_back(i);
        for (int i : inUse) {
            datCh record(Image());
            record.Load(Kind(), i);
            record.SetInUse(true);
            record.rxFreq = Hertz(i);
            record.txFreq = Hertz(i);
            record.Store();
        }
    }
    // The receive frequencies of the 128 channels, 0 for an empty one.
    std::vector<int> Frequencies()
    {
        std::vector<int> held;
        datCh record(Image());
        for (int i = 0; i < kChannelCount; ++i) {
            record.Load(Kind(), i);
            held.push_back(record.IsInUse() ? record.rxFreq : 0);
        }
        return held;
    }

    // Runs the command on bank b at the bank's channel `at` (its new row for kTypeOnNewRow),
    // over n rows or channels; the capsule the rows ran with (an empty one for the others).
    cmcCellCapsule Run(Command command, int b, int at, int n)
    {
        cmcCellCapsule capsule;
        bank_ = b;
        const int first = BankFirstChannel(b);
        const int count = BankChannelCount(b);
        switch (command) {
        case Command::kGrowBank:
            On("{(%CT_BankOp.CL_Mch_Bank[" + std::to_string(b) + "])}");
            CellsFixture::Run(make_.Typed(std::to_string(count + n)));
            break;
        case Command::kInsertRows: {
            datCh record(Image());
            record.Load(Kind(), at);
            if (n > 1) {
                capsule.selection.blockSelected = 1;
                capsule.selection.lowIndex = at;
                capsule.selection.highIndex = at + n - 1;
            }
            datClipCh clipboard;
            ChannelCommands(context_, Image(), Initial(), clipboard)
                .Run(CL_PMenu_Insert, capsule, record, first, first + count - 1, b);
            break;
        }
        case Command::kTypeOnNewRow:
            On("{(%CT_Mch.CL_Mch_FreqR[" + std::to_string(at) + "])}");
            CellsFixture::Run(make_.Key('1'));
            break;
        }
        return capsule;
    }

    cmcEvMan bus_;
    int bank_ = 0;
    int statusTexts_ = 0; // the status messages sent
};

// The question names the channels that would be lost, a few of them and then how many more.
std::string Question(cmcGTex& table, const std::vector<int>& lost)
{
    const std::size_t named = lost.size() <= 5 ? lost.size() : 4;
    std::string text = table.GetLine("GI_AppMess_Conv_PushOut", 0) + "\n";
    for (std::size_t i = 0; i < named; ++i)
        text += "    Channel " + std::to_string(lost[i] + 1) + "    " +
                FrequencyEditor::Text(150000000 + 25000 * lost[i]) + " MHz\n";
    if (named < lost.size())
        text += "    and " + std::to_string(lost.size() - named) + " more\n";
    return text + table.GetLine("GI_AppMess_Conv_PushOut", 3);
}

TEST_F(PushedOutChannelsTest, ACommandAsksBeforePushingChannelsOutOfTheImage)
{
    struct Case {
        const char* what;
        Command command;
        std::vector<int> counts;
        int used;                // channels 0..used-1 in use
        std::vector<int> behind; // and these behind the last bank
        int bank, at, n;         // the command: bank, channel, how many
        std::vector<int> lost;   // the channels the question names; none: no question
    };
    const std::vector<int> fullBanks = {60, 40, 27};
    const std::vector<int> roomy = {60, 40, 20};
    const Case cases[] = {
        {"grow a bank, tail empty", Command::kGrowBank, fullBanks, 127, {}, 0, 0, 1, {}},
        {"grow a bank over the last channel", Command::kGrowBank, fullBanks, 127, {127}, 0, 0, 1, {127}},
        {"grow a bank by 8 over 8",
         Command::kGrowBank,
         roomy,
         120,
         {120, 121, 122, 123, 124, 125, 126, 127},
         2,
         0,
         8,
         {120, 121, 122, 123, 124, 125, 126, 127}},
        {"grow a bank by 6 over 3", Command::kGrowBank, roomy, 120, {125, 126, 127}, 0, 0, 6, {125, 126, 127}},
        // As many as the box names one by one: all five, no "more" line.
        {"grow a bank by 8 over 5",
         Command::kGrowBank,
         roomy,
         120,
         {121, 122, 124, 126, 127},
         2,
         0,
         8,
         {121, 122, 124, 126, 127}},
        {"insert a row, tail empty", Command::kInsertRows, fullBanks, 127, {}, 1, 70, 1, {}},
        {"insert a row over the last channel", Command::kInsertRows, fullBanks, 127, {127}, 1, 70, 1, {127}},
        {"insert 3 rows over 2", Command::kInsertRows, roomy, 120, {121, 126, 127}, 1, 70, 3, {126, 127}},
        {"insert 3 rows, only 2 outside the last 3", Command::kInsertRows, roomy, 120, {122, 124}, 2, 105, 3, {}},
        // Only the 8 the banks have room for go in: channels 118 and 119 move down to the end,
        // only 127 is lost.
        {"insert 10 rows with room for 8", Command::kInsertRows, roomy, 120, {127}, 1, 70, 10, {127}},
        {"type on a new row, tail empty", Command::kTypeOnNewRow, {60, 40, 20}, 120, {126}, 1, 100, 1, {}},
        {"type on a new row over the last channel", Command::kTypeOnNewRow, fullBanks, 127, {127}, 1, 100, 1, {127}},
        {"type behind the last bank on its own channel",
         Command::kTypeOnNewRow,
         fullBanks,
         127,
         {127},
         2,
         127,
         1,
         {127}},
        {"type with every bank empty", Command::kTypeOnNewRow, {}, 0, {127}, 0, 0, 1, {127}},
    };
    for (const int model : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (model == 0 ? " (LMR)" : " (PMR)"));
            workspace_.modelType = model;
            Fill(c.counts, c.used, c.behind);
            const auto before = workspace_.image;
            const int count = BankChannelCount(c.bank);
            // Rows beyond the banks' room get the overflow box instead of a channel.
            int total = 0;
            for (int b = 0; b < kBankCount; ++b)
                total += BankChannelCount(b);
            const int inserted = std::min(c.n, kChannelCount - total);
            const bool overflow = inserted < c.n;
            // Where the new channels go, and the 128 frequencies after the shift (0: empty).
            const int at = c.command == Command::kGrowBank ? BankFirstChannel(c.bank) + count : c.at;
            std::vector<int> shifted = Frequencies();
            shifted.insert(shifted.begin() + at, static_cast<std::size_t>(inserted), 0);
            shifted.resize(kChannelCount);

            // No: nothing changes at all, not even the status line; rows selected stay so.
            if (!c.lost.empty()) {
                fakes_.boxes.QueueAnswer(IDNO);
                statusTexts_ = 0;
                const cmcCellCapsule capsule = Run(c.command, c.bank, c.at, c.n);
                ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
                EXPECT_EQ(fakes_.boxes.Shown()[0].text, Question(values_.table, c.lost));
                EXPECT_EQ(fakes_.boxes.Shown()[0].flags,
                          platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
                fakes_.boxes.ClearShown();
                EXPECT_EQ(workspace_.image, before);
                EXPECT_EQ(statusTexts_, 0);
                if (c.command == Command::kInsertRows) {
                    EXPECT_NE(capsule.selection.blockSelected & cmcCellCapsule::Selection::kKept, 0);
                }
                fakes_.boxes.QueueAnswer(IDYES);
            }

            // Yes, or no question: the channels go in as they always did.
            const cmcCellCapsule capsule = Run(c.command, c.bank, c.at, c.n);
            EXPECT_EQ(fakes_.boxes.Shown().size(), (c.lost.empty() ? 0u : 1u) + (overflow ? 1u : 0u));
            fakes_.boxes.ClearShown();
            EXPECT_EQ(capsule.selection.blockSelected & cmcCellCapsule::Selection::kKept, 0);
            EXPECT_EQ(BankChannelCount(c.bank), count + inserted);
            EXPECT_EQ(Frequencies(), shifted);
        }
    }
}

} // namespace
