// The pop-up commands on the records of an image, with the shipped text table, scripted boxes
// and a bus whose insert and delete events reach the channel handlers as in the program.
#include "editor/channels/ChannelCommands.h"

#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/ColorFontText.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "core/datClipCh.h"
#include "editor/document/KlonraContext.h"
#include "tests/support/PlainFakePlatformTest.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/editor/LetteredChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using Names = std::vector<std::string>;

constexpr int kMch = datCh::kKindMchLmr;
constexpr int kNoAnswer = 0;

// One event as the bus delivered it. The text is copied into a string of its own, so it can still
// be compared after the event is gone.
struct Seen {
    int type;
    std::intptr_t pointer;
    std::intptr_t integer;
    std::string text;

    // Compares all four members, so an expected list of Seen also checks the arguments and the
    // text.
    bool operator==(const Seen&) const = default;
};

// Holds a working image inside workspace_ and a separate initial image. Run executes one command
// and collects what it sent in seen_; Channels, Counts, Boxes, Status and Types then read the
// outcome.
class ChannelCommandsTest : public testsupport::PlainFakePlatformTest {
protected:
    // Tests with a case table call this again for each case to rebuild both images. It does not
    // reset clipboard_ or seen_. Those tests compare exact event lists, so adding the same
    // listener again must not make it hear an event twice.
    void SetUp() override
    {
        table_.OpenFile(std::string(KLONRA_EDITOR_DATA) + "/Klonra.OVL");
        CoreContext().textTable = &table_;
        CoreContext().eventBus = &bus_;
        context_.texts = &table_;
        context_.bus = &bus_;
        context_.services = fakes_.Services();
        bus_.AddListener(&ChannelCommandsTest::OnEvent, this);
        // Bank 0: channels 0..9, bank 1: 10..19, all in use. Channels in use are told by
        // their receive frequency, empty ones by their names: "W" and the place in the
        // working image, "I" and the place in the initial image.
        Banks({10, 10});
        // Both images get a distinct name per place, so an expected list shows whether an empty
        // channel was moved within the working image or fetched from the initial one.
        for (int i = 0; i < kChannelCount; ++i) {
            channeltest::FillChannel(Initial(), i, 'I', false);
            channeltest::FillChannel(Image(), i, 'W', i < 20);
        }
        // The two sets of words differ in value: 0xA2 can only be word 2 of the initial image,
        // while 2 is the working one.
        for (int i = 0; i < 16; ++i) {
            Word(Image(), i) = static_cast<std::uint8_t>(i);
            Word(Initial(), i) = static_cast<std::uint8_t>(0xA0 + i);
        }
        // Channels 0 to 19 are in use, so 100 keeps these bytes out of the way; a test that needs
        // a named channel sets its own number.
        image()[329] = 100; // no channel in use is named by bytes 328-330
        image()[330] = 100;
    }
    void TearDown() override
    {
        // The bus and the core context are handed pointers to this fixture's members, so they are
        // detached before the fixture is destroyed.
        bus_.RemoveListener(&ChannelCommandsTest::OnEvent, this);
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
    }
    // The listener is a plain function, so the fixture comes in through data. The event is
    // recorded before its handler runs; events sent by the handler therefore stand behind it in
    // seen_.
    static void OnEvent(void* data, const cmcEvent& event)
    {
        auto* self = static_cast<ChannelCommandsTest*>(data);
        self->seen_.push_back({event.type, event.pointer, event.integer, std::string(event.Text())});
        // The main window's handlers.
        const int bank = static_cast<int>(event.pointer);
        // These two values are a bank and a channel for the insert and delete events handled
        // below; a status message carries its colours in the same members.
        const int channel = static_cast<int>(event.integer);
        if (event.type == EvInsertChannel)
            ChannelCommands::InsertChannel(&self->bus_, self->Image(), self->Initial(), kMch, bank, channel);
        if (event.type == EvDeleteChannel)
            ChannelCommands::DeleteChannel(&self->bus_, self->Image(), self->Initial(), kMch, bank, channel);
    }

    // Words lie two bytes apart from byte 480 on, so word 15 is at 510. The tests fill and compare
    // the first byte of each pair.
    static std::uint8_t& Word(ImageSpan image, int i) { return image[static_cast<std::size_t>(480 + 2 * i)]; }
    std::uint8_t* image() { return workspace_.image.data(); }
    ImageSpan Image() { return ImageSpan(workspace_.image.data(), workspace_.image.size()); }
    ImageSpan Initial() { return ImageSpan(initial_.data(), initial_.size()); }
    void Banks(std::vector<int> counts)
    {
        // Banks left out of the list get a count of 0, so counts from an earlier case cannot
        // remain.
        counts.resize(kBankCount);
        for (int b = 0; b < kBankCount; ++b)
            workspace_.SetBankCount(b, counts[static_cast<std::size_t>(b)]);
    }
    std::vector<int> Counts()
    {
        // Covers the first three banks, which is as many as a case here fills. The counts are read
        // from the working image, where the commands change them.
        std::vector<int> counts;
        for (int b = 0; b < 3; ++b)
            counts.push_back(GetBankChCount(Image(), b));
        return counts;
    }

    std::string At(int i) { return channeltest::ChannelAt(Image(), i); }
    Names Channels(int first, int last)
    {
        Names held;
        // Both ends are included, so Channels(3, 7) gives five entries.
        for (int i = first; i <= last; ++i)
            held.push_back(At(i));
        return held;
    }
    // n >= 0: channel n in use; -1000 - i and -2000 - i: the empty channel i of the initial
    // and the working image.
    static Names Numbers(std::initializer_list<int> numbers)
    {
        Names names;
        // Adding 1000 and cutting the first digit pads the place to three digits: -1003 gives 1000
        // + 3, "1003", and so "I003"; -2051 gives "W051".
        for (int n : numbers)
            names.push_back(n >= 0 ? std::to_string(n)
                                   : std::string(n > -2000 ? "I" : "W") + std::to_string(1000 + -n % 1000).substr(1));
        return names;
    }

    // Runs a command on the record at current (with a selection first..last when first >= 0)
    // over low..high of the bank; the box answers are queued first. The events that came
    // (posted ones too) are in seen_.
    cmcCellCapsule Run(int command, int current, int first = -1, int last = -1, int low = 0, int high = 9, int bank = 0,
                       int kind = kMch, std::initializer_list<platform::MessageBoxAnswer> answers = {})
    {
        for (platform::MessageBoxAnswer answer : answers)
            fakes_.boxes.QueueAnswer(answer);
        // Boxes and events of earlier runs are dropped, so Boxes, Status and Types tell about this
        // run alone.
        fakes_.boxes.ClearShown();
        seen_.clear();
        datCh record(Image());
        record.Load(kind, current);
        cmcCellCapsule capsule;
        // Without a range the capsule keeps its default selection and the command works on the
        // record at current.
        if (first >= 0) {
            capsule.selection.blockSelected = 1;
            capsule.selection.lowIndex = first;
            capsule.selection.highIndex = last;
        }
        // The command object lives for this one call, but clipboard_ belongs to the fixture, so
        // something copied in one run can be pasted in a later one.
        ChannelCommands(context_, Image(), Initial(), clipboard_).Run(command, capsule, record, low, high, bank);
        // Without this the posted events would not have reached OnEvent when the caller looks at
        // seen_.
        fakes_.timers.FireAll(); // the posted events
        // The capsule goes back to the caller because the command writes its new selection and its
        // jump request there.
        return capsule;
    }
    // The texts of the boxes shown, first lines only.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& box : fakes_.boxes.Shown())
            texts.push_back(box.text.substr(0, box.text.find('\n')));
        // A box text without a line break is kept whole, since find then returns npos.
        return texts;
    }
    // Expected messages come from the same table the commands use, so a test does not depend on
    // their wording.
    std::string Line(const char* key) { return table_.GetLine(key, 0); }
    // The status text of the run, or "" without one.
    std::string Status()
    {
        for (const Seen& s : seen_) {
            if (s.type == EvStatusMessage)
                return s.text;
        }
        return {};
    }
    std::vector<int> Types()
    {
        // Status messages are left out here and checked through Status, which keeps the expected
        // lists to the events that change or repaint something.
        std::vector<int> types;
        for (const Seen& s : seen_) {
            if (s.type != EvStatusMessage)
                types.push_back(s.type);
        }
        return types;
    }

    cmcGTex table_;
    cmcEvMan bus_;
    KlonraContext context_;
    testsupport::FakeWorkspace workspace_;
    std::array<std::uint8_t, cmcWorkspace::kImageSize> initial_{};
    // Survives SetUp, so every paste case fills it first.
    datClipCh clipboard_;
    std::vector<Seen> seen_;
};

TEST_F(ChannelCommandsTest, CopyTakesTheRangeWithinTheRows)
{
    // The rows are 0..9 and the selection is 8..12, so 8 and 9 are left. The command writes the
    // shortened range back to the capsule.
    cmcCellCapsule capsule = Run(CL_PMenu_Copy, 8, 8, 12);
    EXPECT_EQ(clipboard_.Start(), 8);
    EXPECT_EQ(clipboard_.Count(), 2) << "cut to the bank's rows";
    EXPECT_EQ(capsule.selection.blockSelected, 3);
    EXPECT_EQ(capsule.selection.lowIndex, 8);
    EXPECT_EQ(capsule.selection.highIndex, 9);
    EXPECT_EQ(seen_, (std::vector<Seen>{{EvStatusMessage, clWindowText, clBtnFace, Line("GI_AppMess_S_Copy")}}));

    // Emptied first, so that a count of 0 below proves the second run copied nothing; the two
    // channels from above would hide that.
    clipboard_.Clear();
    Run(CL_PMenu_Copy, 12); // a row of another bank
    EXPECT_EQ(clipboard_.Count(), 0);
    EXPECT_TRUE(seen_.empty());
}

TEST_F(ChannelCommandsTest, PasteWritesWhatFitsAndAsksBeforeOverwriting)
{
    Banks({128});
    struct Case {
        const char* name;
        int copyFirst, copyLast, at;
        std::initializer_list<platform::MessageBoxAnswer> answers;
        Names expected; // from at on
        std::vector<int> events;
        std::vector<std::string> boxes;
    };
    const std::string overwrite = Line("GI_AppMess_Conv_Overwrite");
    // Five channels at 125 leave room for 125, 126 and 127, so the last two are dropped. Channel
    // 19 is the last one in use, which is why a paste there asks first, while one at 50 does not.
    // A single channel repaints one index, several repaint everything.
    const Case cases[] = {
        {"5 at 125 of 127", 0, 4, 125, {}, Numbers({0, 1, 2}), {EvRedrawAll}, {}},
        {"one on an empty channel", 3, 3, 50, {}, Numbers({3, -2051}), {EvRedrawIndex}, {}},
        {"over a channel in use", 0, 1, 19, {IDOK}, Numbers({0, 1, -2021}), {EvRedrawAll}, {overwrite}},
        {"over a channel in use, cancelled", 0, 1, 19, {IDCANCEL}, Numbers({19, -2020, -2021}), {}, {overwrite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Must follow SetUp, which puts the counts back to 10 and 10.
        Banks({128});
        clipboard_.Copy(Image(), kMch, c.copyFirst, c.copyLast - c.copyFirst + 1);
        const cmcCellCapsule capsule = Run(CL_PMenu_Paste, c.at, -1, -1, 0, 127, 0, kMch, c.answers);
        EXPECT_EQ(Channels(c.at, c.at + static_cast<int>(c.expected.size()) - 1), c.expected);
        EXPECT_EQ(Types(), c.events);
        EXPECT_EQ(Boxes(), c.boxes);
        // A cancelled paste sends no events, and its selection and status are not checked.
        if (!c.events.empty()) {
            EXPECT_EQ(capsule.selection.lowIndex, c.at);
            // The new selection covers what was written: for the first case min(125 + 4 - 0, 127)
            // is 127.
            EXPECT_EQ(capsule.selection.highIndex, std::min(c.at + c.copyLast - c.copyFirst, 127));
            EXPECT_EQ(Status(), Line("GI_AppMess_S_Paste"));
        }
    }
}

TEST_F(ChannelCommandsTest, PasteKeepsTheMarksAndBankFlagOfThePlace)
{
    // The marks are numbers of places, not part of a channel. Pasting channel 3 over 7 must
    // therefore leave both bytes as they are, although the contents of 3 now stand at 7 too.
    image()[330] = 3; // channel 3 is named by byte 330
    image()[329] = 7; // channel 7 by byte 329
    SetBankFlagIn(Image(), 1, true);
    clipboard_.Copy(Image(), kMch, 3, 1);
    Run(CL_PMenu_Paste, 7, -1, -1, 0, 9, 0, kMch, {IDOK});
    // Channel 12 lies in bank 1, whose flag is on, and goes to place 5 in bank 0. The flag must
    // not travel with it, so bank 0 stays without one.
    clipboard_.Copy(Image(), kMch, 12, 1);
    Run(CL_PMenu_Paste, 5, -1, -1, 0, 9, 0, kMch, {IDOK});
    EXPECT_EQ(Channels(3, 7), Numbers({3, 4, 12, 6, 3}));
    EXPECT_EQ(image()[329], 7);
    EXPECT_EQ(image()[330], 3);
    EXPECT_FALSE(GetBankFlagIn(Image(), 0));
    EXPECT_TRUE(GetBankFlagIn(Image(), 1));
}

TEST_F(ChannelCommandsTest, CarryMovesTheBlockPastItsNeighbourWithinTheBank)
{
    struct Case {
        const char* name;
        int command, current, first, last, low, high;
        Names expected; // channels 0..11
        int jump;       // -1: none
        int byte329;    // channel 2 is named by it at the start
    };
    // Moving 3..5 up puts channel 2 behind the block at place 5, and byte 329 follows it from 2 to
    // 5. Up jumps to the first row of the moved block, down to its last. The refused cases have no
    // neighbour on that side within the bank: 8..12 cut to the bank ends at 9, its last row.
    const Case cases[] = {
        {"up 3..5", CL_PMenu_CarryUp, 5, 3, 5, 0, 9, Numbers({0, 1, 3, 4, 5, 2, 6, 7, 8, 9, 10, 11}), 2, 5},
        {"down 1..2", CL_PMenu_CarryDown, 2, 1, 2, 0, 9, Numbers({0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}), 3, 3},
        {"down the last row", CL_PMenu_CarryDown, 9, -1, -1, 0, 9, Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), -1,
         2},
        {"up the first row", CL_PMenu_CarryUp, 0, -1, -1, 0, 9, Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), -1, 2},
        {"up the first of bank 1", CL_PMenu_CarryUp, 10, -1, -1, 10, 19,
         Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), -1, 2},
        {"down a range past the bank", CL_PMenu_CarryDown, 12, 8, 12, 0, 9,
         Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        image()[329] = 2;
        // The banks hold ten channels each here, so low / 10 is the bank number: 0 or 1.
        const cmcCellCapsule capsule = Run(c.command, c.current, c.first, c.last, c.low, c.high, c.low / 10);
        EXPECT_EQ(Channels(0, 11), c.expected);
        EXPECT_EQ(image()[329], c.byte329);
        // A request without a jump is mapped to -1, so that an index of 0 cannot be mistaken for
        // one.
        EXPECT_EQ(capsule.request.jump != 0 ? capsule.request.index : -1, c.jump);
        if (c.jump >= 0) {
            const int step = c.command == CL_PMenu_CarryUp ? -1 : 1;
            EXPECT_EQ(capsule.selection.blockSelected, 3);
            EXPECT_EQ(capsule.selection.lowIndex, c.first + step);
            EXPECT_EQ(capsule.selection.highIndex, c.last + step);
        }
    }
}

TEST_F(ChannelCommandsTest, ClearReturnsEditableRecordsToTheInitialImage)
{
    struct Case {
        const char* name;
        int kind, current, first, last, high;
        std::initializer_list<platform::MessageBoxAnswer> answers;
        Names expected; // channels 1..11
        std::vector<int> redrawn;
    };
    // A range of 8..11 is cut to 8 and 9, leaving channels 10 and 11 of the next bank alone. The
    // scan list case queues no answer and expects neither a repaint nor a status text.
    const Case cases[] = {
        {"2..4", kMch, 4, 2, 4, 9, {IDOK}, Numbers({1, -1002, -1003, -1004, 5, 6, 7, 8, 9, 10, 11}), {2, 3, 4}},
        {"cancelled", kMch, 4, 2, 4, 9, {IDCANCEL}, Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {}},
        {"a range past the bank",
         kMch,
         11,
         8,
         11,
         9,
         {IDOK},
         Numbers({1, 2, 3, 4, 5, 6, 7, -1008, -1009, 10, 11}),
         {8, 9}},
        {"a scan list", datCh::kKindScanList, 2, -1, -1, 9, {}, Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Since the initial image lacks this bit, a clear that also restored the attributes would
        // lose it and fail the check below.
        image()[338] = 0x20; // the byte-338 mark on, in the working image only
        image()[745] = 'S';  // the name of scan list 0 starts at 740
        Run(CL_PMenu_Clear, c.current, c.first, c.last, 0, c.high, 0, c.kind, c.answers);
        EXPECT_EQ(Channels(1, 11), c.expected);
        // One repaint event is expected per cleared channel, in ascending order; its integer is
        // the channel.
        std::vector<int> redrawn;
        for (const Seen& s : seen_) {
            if (s.type == EvRedrawIndex)
                redrawn.push_back(static_cast<int>(s.integer));
        }
        EXPECT_EQ(redrawn, c.redrawn);
        EXPECT_EQ(Status(), c.redrawn.empty() ? "" : Line("GI_AppMess_S_Clear"));
        EXPECT_EQ(image()[338], 0x20) << "the place's attributes stay";
        EXPECT_EQ(image()[745], 'S');
    }
}

TEST_F(ChannelCommandsTest, DeleteClosesTheGapInTheBank)
{
    struct Case {
        const char* name;
        std::vector<int> banks;
        int current, first, last, low, high, bank;
        std::initializer_list<platform::MessageBoxAnswer> answers;
        Names expected; // channels 2..11, then 127
        std::vector<int> counts;
        std::vector<std::string> boxes;
        int byte330 = 100;
    };
    const std::string ask = Line("GI_AppMess_Conv_Delete");
    const Names unchanged = Numbers({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -2127});
    // The banks lie one after another, so deleting channel 3 also moves bank 1 down by one place,
    // and place 127 is filled from the initial image. A range holding the channel named by byte
    // 330 is refused as a whole, after the question was answered. Empty channels go without a
    // question, yet still lower the count of their bank.
    const Case cases[] = {
        {"one",
         {10, 10},
         3,
         -1,
         -1,
         0,
         9,
         0,
         {IDOK},
         Numbers({2, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1127}),
         {9, 10, 0},
         {ask}},
        {"2..4 cancelled", {10, 10}, 4, 2, 4, 0, 9, 0, {IDCANCEL}, unchanged, {10, 10, 0}, {ask}},
        {"a range past the bank",
         {10, 10},
         12,
         8,
         12,
         0,
         9,
         0,
         {IDOK},
         Numbers({2, 3, 4, 5, 6, 7, 10, 11, 12, 13, -1127}),
         {8, 10, 0},
         {ask}},
        {"a range holding the byte-330 channel",
         {10, 10},
         5,
         2,
         5,
         0,
         9,
         0,
         {IDOK},
         unchanged,
         {10, 10, 0},
         {ask, Line("GI_AppMess_ChErr_DelPrio")},
         4},
        {"in an empty bank 0", {0, 20}, 0, -1, -1, 0, 0, 0, {}, unchanged, {0, 20, 0}, {}},
        {"empty channels",
         {10, 10, 5},
         21,
         20,
         21,
         20,
         24,
         2,
         {},
         Numbers({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1127}),
         {10, 10, 3},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Banks(c.banks);
        image()[330] = static_cast<std::uint8_t>(c.byte330);
        const cmcCellCapsule capsule =
            Run(CL_PMenu_Delete, c.current, c.first, c.last, c.low, c.high, c.bank, kMch, c.answers);
        Names held = Channels(2, 11);
        held.push_back(At(127));
        EXPECT_EQ(held, c.expected);
        EXPECT_EQ(Counts(), c.counts);
        EXPECT_EQ(Boxes(), c.boxes);
        // Copy and carry leave blockSelected at 3; after a delete the bit with value 2 must be
        // off, as the rows it stood for are gone.
        EXPECT_EQ(capsule.selection.blockSelected & 2, 0);
    }
}

TEST_F(ChannelCommandsTest, DeleteSendsOneEventPerChannelAndSwitchesTheByte328MarkOff)
{
    // Byte 328 names channel 3, which is in the deleted range, so the 0x20 bit in byte 338 has to
    // go with it.
    image()[338] = 0x20;
    image()[328] = 3;
    const cmcCellCapsule capsule = Run(CL_PMenu_Delete, 4, 3, 4, 0, 9, 0, kMch, {IDOK});
    EXPECT_EQ(image()[338] & 0x20, 0);
    // Each EvDeleteChannel is followed by the three events its handler sends, and the command adds
    // one full repaint at the end. Once channel 3 is gone, the former channel 4 stands at place 3.
    EXPECT_EQ(Types(), (std::vector<int>{EvDeleteChannel, EvRemoveBankRow, EvRefreshBankTitle, EvRedrawIndexAtLeast,
                                         EvDeleteChannel, EvRemoveBankRow, EvRefreshBankTitle, EvRedrawIndexAtLeast,
                                         EvRedrawAll}));
    // Indexes into seen_ count status messages too, unlike Types, so these checks also need the
    // status text to come after the first four events.
    EXPECT_EQ(seen_[0], (Seen{EvDeleteChannel, 0, 3, ""}));
    EXPECT_EQ(seen_[3].integer, 3);
    EXPECT_EQ(Status(), Line("GI_AppMess_S_Delete"));
    // The sheet is asked to go to the first deleted place, where the following channel now stands.
    EXPECT_EQ(capsule.request.jump, 1);
    EXPECT_EQ(capsule.request.index, 3);
}

TEST_F(ChannelCommandsTest, InsertOpensBlankChannelsWhileTheBanksHaveRoom)
{
    struct Case {
        const char* name;
        std::vector<int> banks;
        int current, first, last, low, high, bank;
        Names expected; // channels 2..12, then 127
        std::vector<int> counts;
        std::vector<std::string> boxes;
    };
    const std::string overflow = Line("GI_AppMess_ChErr_Overflow");
    const Names unchanged = Numbers({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -2127});
    // A blank comes from the initial image and pushes the rest up, so the last place then holds
    // W126 and W127 is lost. Place 10, one past bank 0, is still accepted and counts for bank 0.
    // An empty bank has high one below low, here 10 and 9. With 126 channels in the banks two of
    // three fit: both open at place 2, so I002 appears twice, and then the box comes.
    const Case cases[] = {
        {"one", {10, 10}, 3, -1, -1, 0, 9, 0, Numbers({2, -1003, 3, 4, 5, 6, 7, 8, 9, 10, 11, -2126}), {11, 10, 0}, {}},
        {"behind the bank's last channel",
         {10, 10},
         10,
         -1,
         -1,
         0,
         9,
         0,
         Numbers({2, 3, 4, 5, 6, 7, 8, 9, -1010, 10, 11, -2126}),
         {11, 10, 0},
         {}},
        {"into an empty bank",
         {10, 0, 10},
         10,
         -1,
         -1,
         10,
         9,
         1,
         Numbers({2, 3, 4, 5, 6, 7, 8, 9, -1010, 10, 11, -2126}),
         {10, 1, 10},
         {}},
        {"a row past the bank", {10, 10}, 15, -1, -1, 0, 9, 0, unchanged, {10, 10, 0}, {}},
        {"128 channels in the banks", {108, 20}, 3, -1, -1, 0, 107, 0, unchanged, {108, 20, 0}, {overflow}},
        {"3 with 126 in the banks",
         {106, 20},
         4,
         2,
         4,
         0,
         105,
         0,
         Numbers({-1002, -1002, 2, 3, 4, 5, 6, 7, 8, 9, 10, -2125}),
         {108, 20, 0},
         {overflow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The limit is on the sum of the bank counts, not on channels in use: 108 + 20 is full
        // although just 20 channels of the image are in use.
        Banks(c.banks);
        Run(CL_PMenu_Insert, c.current, c.first, c.last, c.low, c.high, c.bank);
        Names held = Channels(2, 12);
        held.push_back(At(127));
        EXPECT_EQ(held, c.expected);
        EXPECT_EQ(Counts(), c.counts);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(ChannelCommandsTest, CustomEditWordsShiftAmongThemselves)
{
    struct Case {
        const char* name;
        int command;
        std::initializer_list<platform::MessageBoxAnswer> answers;
        std::vector<int> expected; // words 0..15
    };
    // An insert takes word 2 of the initial image, 0xA2, and drops word 15 off the end. A delete
    // closes the gap and fills word 15 from the initial image, 0xAF. The delete asks first.
    const Case cases[] = {
        {"insert at 2", CL_PMenu_Insert, {}, {0, 1, 0xA2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"delete at 2", CL_PMenu_Delete, {IDOK}, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xAF}},
    };
    // Taken once before the loop, as SetUp builds the same channels each time.
    const Names channels = Channels(0, 127);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run(c.command, 2, -1, -1, 0, 15, 0, datCh::kKindCEdit, c.answers);
        std::vector<int> words;
        for (int i = 0; i < 16; ++i)
            words.push_back(Word(Image(), i));
        EXPECT_EQ(words, c.expected);
        // Words belong to no bank, so channels and bank counts stay and no insert or delete event
        // is sent, just the one repaint.
        EXPECT_EQ(Channels(0, 127), channels);
        EXPECT_EQ(Counts(), (std::vector<int>{10, 10, 0}));
        EXPECT_EQ(Types(), std::vector<int>{EvRedrawAll});
    }
}

TEST_F(ChannelCommandsTest, HandlersRefuseWhatWouldLoseAChannel)
{
    struct Case {
        const char* name;
        bool insert;
        std::vector<int> banks;
        int bank, channel;
    };
    // Here the handlers are called directly, without the checks a menu command makes beforehand.
    // With bank 0 empty, channel 0 belongs to bank 1. For an insert into bank 0, place 10 would be
    // allowed but 11 is not; bank 1 starts at 10, so 9 lies in front of it.
    const Case cases[] = {
        {"delete in an empty bank", false, {0, 20}, 0, 0},
        {"delete outside the bank", false, {10, 10}, 0, 10},
        {"delete in no bank", false, {10, 10}, 8, 3},
        {"insert with 128 channels in the banks", true, {108, 20}, 0, 3},
        {"insert past the bank's end", true, {10, 10}, 0, 11},
        {"insert in front of the bank", true, {10, 10}, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Banks(c.banks);
        const std::vector<int> counts = Counts();
        // SetUp leaves seen_ alone, so it is emptied here for the check that a refused call sends
        // nothing.
        seen_.clear();
        const bool done = c.insert ? ChannelCommands::InsertChannel(&bus_, Image(), Initial(), kMch, c.bank, c.channel)
                                   : ChannelCommands::DeleteChannel(&bus_, Image(), Initial(), kMch, c.bank, c.channel);
        EXPECT_FALSE(done);
        // Place 20, the first empty one, is included so that a shift by one in either direction
        // would show at the end of the used channels.
        EXPECT_EQ(Channels(0, 20),
                  Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -2020}));
        EXPECT_EQ(Counts(), counts);
        EXPECT_TRUE(seen_.empty());
    }
}

} // namespace
