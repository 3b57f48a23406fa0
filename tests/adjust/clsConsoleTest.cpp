/*
 * Checks a console of adjustable items that keeps each value within its limits, draws it as a text
 * line, and passes it to the radio and the image. The fixture binds the console to a fake list
 * box, a fake event receiver, a vector that collects sent hex strings, and a real image object. A
 * test adds items, sets their properties and calls an action, then compares the lines, recorded
 * events, sent strings and image bytes. Setters act at once, drawing lines and firing display
 * events, so some tests clear the records after setup. The last tests cover a console without its
 * links and indexes outside the list.
 */
#include "adjust/ConsoleEvents.h"
#include "adjust/ConsoleView.h"
#include "adjust/clsCmcEeprom.h"
#include "adjust/clsConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace adj;

// The list box: its lines and how many times a line was written.
class FakeView : public ConsoleView {
public:
    void Clear() override { lines.clear(); }
    int LineCount() const override { return static_cast<int>(lines.size()); }
    void AddLine() override { lines.emplace_back(); }
    void SetLine(int index, const std::string& text) override
    {
        // at() throws for a line that was not added, so a console that writes before adding fails
        // the test instead of touching foreign memory.
        lines.at(static_cast<std::size_t>(index)) = text;
        // Counts writes even when the text is the same, which lets a test tell a skipped redraw
        // from a repeated one. Clear does not reset it.
        ++writes;
    }

    std::vector<std::string> lines;
    int writes = 0;
};

struct EventCall {
    std::string name;
    int index;
    int evNo;
    int value;
    // Compares all four fields, which lets whole call lists be checked in one expectation, order
    // included.
    bool operator==(const EventCall&) const = default;
};

// Records the calls; the hooks let a test act like the adjust operations inside an event.
class FakeEvents : public ConsoleEvents {
public:
    std::string ConsEv_Disp(clsConsole& console, int& index, int evNo, int value) override
    {
        // Recorded before the hook runs, so the entry shows the index and value the console passed
        // in, whatever the hook then does to the console.
        calls.push_back({"Disp", index, evNo, value});
        // Without a hook the line text is built from the event number, such as "event 3".
        return disp ? disp(console, index) : "event " + std::to_string(evNo);
    }
    void ConsEv_SendE8(clsConsole& console, int& index, int evNo, int value) override
    {
        calls.push_back({"SendE8", index, evNo, value});
        if (sendE8)
            sendE8(console, index);
    }
    void ConsEv_Enter(clsConsole& console, int& index, int evNo, int value) override
    {
        calls.push_back({"Enter", index, evNo, value});
        if (enter)
            enter(console, index);
    }
    // Keeps the requested waits in order; an empty list shows that no wait was asked for.
    void set_WaitE8Required(int ms) override { waits.push_back(ms); }

    std::vector<EventCall> calls;
    std::vector<int> waits;
    // The hooks take the index by value, so they can change the console but not the index the
    // console handed over by reference.
    std::function<std::string(clsConsole&, int)> disp;
    std::function<void(clsConsole&, int)> sendE8;
    std::function<void(clsConsole&, int)> enter;
};

class ConsoleTest : public testing::Test {
protected:
    ConsoleTest()
    {
        // The send callback just stores the hex string, so what would go to the radio can be
        // compared as text.
        console_.Bind(
            &view_, &events_, [this](const std::string& hex) { sent_.push_back(hex); }, &image_);
    }

    // A new item with its limits and value; returns its index.
    int Add(int min, int max, int value, bool bar = false, const std::string& title = "T")
    {
        console_.AddItem();
        const int i = console_.ListCount() - 1;
        console_.set_Title(i, title);
        console_.set_BarExist(i, bar);
        // Both limits come before the value, because a value is clamped to the limits in force
        // when it is set. With the default minimum of 0, setting -10 first would store 0.
        console_.set_Min(i, min);
        console_.set_Max(i, max);
        console_.set_Value(i, value);
        // Setting the value marked the item as changed; clearing the mark lets a test see whether
        // its own action sets it again.
        console_.set_flgChanged(i, false);
        return i;
    }

    std::string Line(int i) const { return view_.lines.at(static_cast<std::size_t>(i)); }

    FakeView view_;
    FakeEvents events_;
    std::vector<std::string> sent_;
    clsCmcEeprom image_;
    // Declared last, so it is destroyed before the objects whose addresses Bind gave it.
    clsConsole console_;
};

TEST_F(ConsoleTest, NewItemsCarryTheDefaultsAndEachHasItsLine)
{
    // A line the console did not add itself; Clear must empty the view and not just its own items.
    view_.lines = {"left over"};
    console_.Clear();
    EXPECT_TRUE(view_.lines.empty());

    console_.AddItem();
    console_.AddItem();
    ASSERT_EQ(console_.ListCount(), 2);
    // An empty title, the colon, then the value right-aligned to four characters.
    EXPECT_EQ(view_.lines, (std::vector<std::string>{":   0", ":   0"}));

    const int i = 1;
    EXPECT_EQ(console_.Title(i), "");
    EXPECT_EQ(console_.Value(i), 0);
    EXPECT_EQ(console_.Min(i), 0);
    EXPECT_EQ(console_.Max(i), 255);
    EXPECT_FALSE(console_.BarExist(i));
    EXPECT_FALSE(console_.LoopVal(i));
    EXPECT_EQ(console_.WaitAfterE8(i), 200);
    // -1 means none for the image address, the command and the events, since 0 is a usable number
    // for each of them.
    EXPECT_EQ(console_.EeAdr(i), -1);
    EXPECT_FALSE(console_.EeDataSigned(i));
    EXPECT_EQ(console_.E8Command(i), -1);
    EXPECT_EQ(console_.Event_Disp(i), -1);
    EXPECT_EQ(console_.Event_Changed(i), -1);
    EXPECT_EQ(console_.Event_SendE8(i), -1);
    EXPECT_EQ(console_.Event_Enter(i), -1);
    EXPECT_FALSE(console_.flgChanged(i));
    EXPECT_FALSE(console_.flgEnterOn(i));

    console_.set_Title(i, "       SQL");
    EXPECT_EQ(Line(i), "       SQL:   0");

    console_.Clear();
    EXPECT_EQ(console_.ListCount(), 0);
    EXPECT_TRUE(view_.lines.empty());
}

TEST_F(ConsoleTest, ValueIsClampedRedrawnAndAlwaysMarkedChanged)
{
    const int i = Add(0, 255, 0, false, "       SQL");

    console_.set_Value(i, 300);
    EXPECT_EQ(console_.Value(i), 255);
    EXPECT_EQ(Line(i), "       SQL: 255");
    EXPECT_TRUE(console_.flgChanged(i));

    console_.set_flgChanged(i, false);
    // 300 is clamped to 255 again, which is the stored value, so the mark must be set without
    // another write to the view.
    const int writes = view_.writes;
    console_.set_Value(i, 300);
    EXPECT_TRUE(console_.flgChanged(i)) << "the same value again is still sent";
    EXPECT_EQ(view_.writes, writes) << "an unchanged value leaves the line alone";

    console_.set_Value(i, -5);
    EXPECT_EQ(console_.Value(i), 0);
    EXPECT_EQ(Line(i), "       SQL:   0");
}

TEST_F(ConsoleTest, LimitsPushEachOtherAndMoveTheValue)
{
    const int i = Add(0, 255, 100);

    // The new minimum lies above the maximum of 255 and pushes it up to 300. The range is then the
    // single value 300, and the value of 100 has to move there.
    console_.set_Min(i, 300);
    EXPECT_EQ(console_.Max(i), 300);
    EXPECT_EQ(console_.Value(i), 300);
    EXPECT_EQ(Line(i), "T: 300");
    EXPECT_FALSE(console_.flgChanged(i)) << "moving a limit does not ask for a send";

    // The other direction: the maximum drops below the minimum of 300 and pulls it down to 50,
    // together with the value.
    console_.set_Max(i, 50);
    EXPECT_EQ(console_.Min(i), 50);
    EXPECT_EQ(console_.Value(i), 50);
    EXPECT_EQ(Line(i), "T:  50");

    // Widening the range on both sides leaves the value where it was.
    console_.set_Max(i, 200);
    console_.set_Min(i, 10);
    EXPECT_EQ(console_.Min(i), 10);
    EXPECT_EQ(console_.Max(i), 200);
    EXPECT_EQ(console_.Value(i), 50);

    console_.set_Max(i, 40000);
    console_.set_Min(i, -40000);
    EXPECT_EQ(console_.Max(i), 32767) << "limits are 16-bit";
    EXPECT_EQ(console_.Min(i), -32768);
    // 1 << 20 has 16 zero bits at the bottom, so cutting it to 16 bits would give 0. Getting 32767
    // shows that the value is clamped before it is narrowed.
    console_.set_Value(i, 1 << 20);
    EXPECT_EQ(console_.Value(i), 32767);
}

TEST_F(ConsoleTest, MarkingChangedShowsTheItemAgain)
{
    const int i = Add(0, 255, 7);
    // Overwrites the line behind the console's back, so that a redraw becomes visible although the
    // value does not change.
    view_.lines[0] = "stale";
    console_.set_flgChanged(i, false);
    EXPECT_EQ(Line(i), "stale");
    console_.set_flgChanged(i, true);
    EXPECT_EQ(Line(i), "T:   7");
}

struct LineCase {
    int min, max, value;
    bool bar;
    const char* text;
};

// The bar has 20 cells, filled by 20 * (value - min) / (max - min), rounded to the nearest whole
// number with halves going to the even one. For -10 in -128..127 that is 20 * 118 / 255 = 9.25, so
// 9 cells. When both limits are equal there is nothing to divide by and the bar stays empty.
TEST_F(ConsoleTest, LineTextAndBar)
{
    const LineCase cases[] = {
        {0, 255, 128, true, "T: 128 [##########----------]"},
        {0, 255, 0, true, "T:   0 [--------------------]"},
        {0, 255, 255, true, "T: 255 [####################]"},
        {0, 255, 7, false, "T:   7"},
        {0, 255, 7, true, "T:   7 [#-------------------]"},      // 0.55 rounds up
        {0, 8, 1, true, "T:   1 [##------------------]"},        // 2.5 to the even 2
        {0, 8, 3, true, "T:   3 [########------------]"},        // 7.5 to the even 8
        {0, 8, 5, true, "T:   5 [############--------]"},        // 12.5 to the even 12
        {-128, 127, -10, true, "T: -10 [#########-----------]"}, // 9.25
        {-128, 127, -128, true, "T:-128 [--------------------]"},
        {-2000, 0, -1000, false, "T:-1000"},              // wider than 4: not cut
        {0, 0, 0, true, "T:   0 [--------------------]"}, // no range: empty bar
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        console_.Clear();
        const int i = Add(c.min, c.max, c.value, c.bar);
        // Without a display event the drawn line and the default text must be the same.
        EXPECT_EQ(console_.DefaultString(i), c.text);
        EXPECT_EQ(Line(i), c.text);
    }
}

struct StepCase {
    bool loop;
    int min, max, value, step, expected;
};

// A step that would pass a limit stops there first; a looping item wraps when it already stands on
// the limit. In 0..255, 253 + 5 gives 255, and another +5 then gives 0. Without looping, -127 - 5
// stays at -128.
TEST_F(ConsoleTest, ArrowStepsWrapOnlyFromTheEndOfALoopingItem)
{
    const StepCase cases[] = {
        {true, 0, 255, 255, +1, 0},   // right at the maximum
        {true, 0, 255, 253, +5, 255}, // shift+right stops at the end
        {true, 0, 255, 255, +5, 0},         {true, 0, 255, 0, -1, 255}, {true, 0, 255, 2, -5, 0},
        {true, 10, 20, 15, -1, 14},         {true, 0, 0, 0, +1, 0}, // a single channel
        {false, 0, 255, 255, +1, 255},      {false, 0, 255, 0, -5, 0},  {false, 0, 255, 100, +5, 105},
        {false, -128, 127, -127, -5, -128},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " " << c.min << ".." << c.max << " value " << c.value
                                        << " step " << c.step);
        console_.Clear();
        const int i = Add(c.min, c.max, c.value);
        console_.set_LoopVal(i, c.loop);
        console_.UpDown(i, c.step);
        EXPECT_EQ(console_.Value(i), c.expected);
        EXPECT_EQ(Line(i), console_.DefaultString(i));
        // Holds for the steps that leave the value unchanged too, such as +1 at the top of an item
        // that does not loop.
        EXPECT_TRUE(console_.flgChanged(i));
    }
}

TEST_F(ConsoleTest, ImageBytesLoadAndStoreByTheItemsSign)
{
    // Three items share address 68, so one byte is read in three ways: 0xF6 is 246 unsigned, 246 -
    // 256 = -10 signed, and 100 once clamped to the narrow item's maximum.
    const int signedItem = Add(-128, 127, 0);
    console_.set_EeAdr(signedItem, 68);
    console_.set_EeDataSigned(signedItem, true);
    const int unsignedItem = Add(0, 255, 0);
    console_.set_EeAdr(unsignedItem, 68);
    const int narrow = Add(0, 100, 0);
    console_.set_EeAdr(narrow, 68);
    image_.WriteByte(68, 0xF6);

    console_.ReadFromEe(signedItem);
    EXPECT_EQ(console_.Value(signedItem), -10);
    EXPECT_TRUE(console_.flgChanged(signedItem)) << "a loaded item is sent";
    EXPECT_EQ(Line(signedItem), "T: -10");
    console_.ReadFromEe(unsignedItem);
    EXPECT_EQ(console_.Value(unsignedItem), 246);
    console_.ReadFromEe(narrow);
    EXPECT_EQ(console_.Value(narrow), 100);

    // Clears the byte first, so that 0xF6 can come only from the write: the low byte of -10.
    image_.WriteByte(68, 0);
    console_.WriteToEe(signedItem);
    EXPECT_EQ(image_.ReadByte(68), 0xF6);
}

TEST_F(ConsoleTest, ItemsWithoutAnImageByteOrOutsideTheImage)
{
    const int none = Add(0, 255, 5);
    const int outside = Add(0, 255, 5);
    // 7680 is the first address behind the image, whose last byte is 7679.
    console_.set_EeAdr(outside, 7680);
    // A marker at address 0. It would show up as a value of 9 if the missing address -1 were read
    // as 0, and it would be overwritten if one of the writes landed there.
    image_.WriteByte(0, 9);

    console_.ReadFromEe(none);
    EXPECT_EQ(console_.Value(none), 5);
    EXPECT_FALSE(console_.flgChanged(none));
    console_.ReadFromEe(outside);
    EXPECT_EQ(console_.Value(outside), 0) << "outside the image reads 0";

    console_.set_Value(none, 77);
    console_.set_Value(outside, 77);
    console_.WriteToEe(none);
    console_.WriteToEe(outside);
    // Starts behind the marker and covers the rest of the image. The assertion stops at the first
    // byte hit instead of reporting thousands.
    for (int adr = 1; adr < image_.eeSize(); ++adr)
        ASSERT_EQ(image_.ReadByte(adr), 0) << adr;
    EXPECT_EQ(image_.ReadByte(0), 9);
}

TEST_F(ConsoleTest, OwnAdjustCommandCarriesTheLowByteAsAsciiHex)
{
    const int bal = Add(-128, 127, -10);
    console_.set_E8Command(bal, 0x0B);
    console_.set_EeAdr(bal, 107);
    console_.set_WaitAfterE8(bal, 350);
    const int power = Add(0, 255, 255);
    console_.set_E8Command(power, 0x05);
    const int ratio = Add(0, 255, 9); // no command: written to the image only
    console_.set_EeAdr(ratio, 73);

    // The low byte of -10 is 0xF6. Its digits F and 6 are sent as 46 36 behind the command 0B. The
    // same call asks for the item's own wait and writes the byte to the image.
    console_.SendE8(bal);
    EXPECT_EQ(sent_, std::vector<std::string>{"0B4636"});
    EXPECT_EQ(events_.waits, std::vector<int>{350});
    EXPECT_EQ(image_.ReadByte(107), 0xF6);

    console_.SendE8(power);
    EXPECT_EQ(sent_.back(), "054646");
    // This item did not set a wait, so the default of 200 is requested.
    EXPECT_EQ(events_.waits.back(), 200);

    sent_.clear();
    events_.waits.clear();
    console_.SendE8(ratio);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(events_.waits.empty());
    EXPECT_EQ(image_.ReadByte(73), 9);
    EXPECT_TRUE(events_.calls.empty());
}

TEST_F(ConsoleTest, SendEventReplacesTheCommandButTheImageIsStillWritten)
{
    const int ch = Add(0, 5, 2);
    // A command is set as well, to show that the event takes precedence over it. The wait is then
    // not requested by the console either.
    console_.set_E8Command(ch, 0x00);
    console_.set_Event_SendE8(ch, 0);
    console_.set_EeAdr(ch, 5);

    console_.SendE8(ch);
    EXPECT_EQ(events_.calls, (std::vector<EventCall>{{"SendE8", ch, 0, 2}}));
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(events_.waits.empty());
    EXPECT_EQ(image_.ReadByte(5), 2);
}

TEST_F(ConsoleTest, DisplayEventGivesTheLineText)
{
    const int plain = Add(0, 255, 1);
    const int t1 = Add(-128, 127, -10, true, "    BPF T1");
    // Like the band-pass rows: the console's own text with a note behind it.
    events_.disp = [](clsConsole& console, int index) { return console.DefaultString(index) + " [Enter] to Sweep"; };

    // Setting the event redraws the item at once, which accounts for the first recorded call;
    // changing the value accounts for the second.
    console_.set_Event_Disp(t1, 3);
    EXPECT_EQ(events_.calls, (std::vector<EventCall>{{"Disp", t1, 3, -10}}));
    EXPECT_EQ(Line(t1), "    BPF T1: -10 [#########-----------] [Enter] to Sweep");

    console_.set_Value(t1, 127);
    EXPECT_EQ(events_.calls.back(), (EventCall{"Disp", t1, 3, 127}));
    EXPECT_EQ(Line(t1), "    BPF T1: 127 [####################] [Enter] to Sweep");

    console_.Disp(plain);
    EXPECT_EQ(events_.calls.size(), 2u) << "an item without the event draws itself";
    EXPECT_EQ(Line(plain), "T:   1");
}

TEST_F(ConsoleTest, EnterRunsOnlyTheItemsWithAnEnterEvent)
{
    const int plain = Add(0, 255, 0);
    const int txf = Add(0, 255, 40);
    console_.set_Event_Enter(txf, 0);
    console_.set_Event_Disp(txf, 1);
    // Setting the display event above already drew the item and recorded a call.
    events_.calls.clear();

    // Marks the item even though it has no Enter event; running it then does nothing and leaves
    // the mark set.
    console_.EnterPushed(plain);
    console_.EnterExec(plain);
    EXPECT_TRUE(events_.calls.empty());
    EXPECT_TRUE(console_.flgEnterOn(plain));

    console_.EnterPushed(txf);
    EXPECT_FALSE(console_.flgEnterOn(plain)) << "one item at most waits for Enter";
    console_.EnterExec(txf);
    EXPECT_EQ(events_.calls, (std::vector<EventCall>{{"Enter", txf, 0, 40}, {"Disp", txf, 1, 40}}))
        << "the item is shown again after its Enter action";
    EXPECT_TRUE(console_.flgEnterOn(txf)) << "the caller clears the mark";
}

TEST_F(ConsoleTest, EnterMarkIsExclusive)
{
    for (int i = 0; i < 3; ++i)
        Add(0, 255, 0);
    console_.set_flgEnterOn(0, true);
    // Setting a mark removes the one on any other item, whereas clearing acts on the given item
    // alone.
    console_.set_flgEnterOn(2, true);
    EXPECT_FALSE(console_.flgEnterOn(0));
    EXPECT_TRUE(console_.flgEnterOn(2));
    console_.set_flgEnterOn(1, false);
    EXPECT_TRUE(console_.flgEnterOn(2)) << "clearing one item leaves the others";
    console_.set_flgEnterOn(2, false);
    EXPECT_FALSE(console_.flgEnterOn(2));
}

TEST_F(ConsoleTest, EventsMayWorkOnTheConsoleAndEvenRebuildIt)
{
    for (int i = 0; i < 3; ++i)
        Add(0, 255, i);
    console_.set_Event_Enter(1, 0);
    console_.set_flgEnterOn(2, true);
    // Like the start of an Enter procedure: every mark off, every item drawn again.
    events_.enter = [](clsConsole& console, int) {
        for (int i = 0; i < console.ListCount(); ++i) {
            console.set_flgEnterOn(i, false);
            console.Disp(i);
        }
    };
    console_.EnterExec(1);
    EXPECT_FALSE(console_.flgEnterOn(2));

    // Item 2 holds the value 2 and points at image byte 0. A write made after the event with
    // remembered data would therefore leave a 2 there.
    console_.set_Event_SendE8(2, 7);
    console_.set_EeAdr(2, 0);
    // Rebuilds the list from inside the event. Index 2 no longer exists afterwards, so the console
    // has to check the list again before it continues with the image write.
    events_.sendE8 = [](clsConsole& console, int) {
        console.Clear();
        console.AddItem();
    };
    console_.SendE8(2); // the item is gone when the event returns: nothing more happens
    EXPECT_EQ(console_.ListCount(), 1);
    EXPECT_EQ(image_.ReadByte(0), 0);
}

TEST(clsConsole, MissingLinksShowAndSendNothing)
{
    clsConsole console;
    console.AddItem();
    console.set_Event_Disp(0, 0);
    console.set_Event_Enter(0, 0);
    console.set_E8Command(0, 1);
    console.set_EeAdr(0, 0);
    console.set_Value(0, 300);
    EXPECT_EQ(console.Value(0), 255);
    console.SendE8(0);
    // Without an image the value stays at 255; it does not become 0 as it does for an address
    // outside a bound image.
    console.ReadFromEe(0);
    EXPECT_EQ(console.Value(0), 255);
    console.EnterExec(0);

    FakeView view;
    clsCmcEeprom image;
    // View and image are now present, while the event receiver and the sender stay empty.
    console.Bind(&view, nullptr, nullptr, &image);
    console.Disp(0);
    EXPECT_TRUE(view.lines.empty()) << "no events: nothing is shown for the item";
    // The item was added before there was a view, so its line is missing. Taking the event away
    // redraws the item, and the console has to add the line before it can write it.
    console.set_Event_Disp(0, -1);
    EXPECT_EQ(view.lines, std::vector<std::string>{": 255"});
    console.SendE8(0);
    EXPECT_EQ(image.ReadByte(0), 255) << "no sender: the image is still written";
}

TEST(clsConsoleDeathTest, AnIndexOutsideTheListIsFatal)
{
    // The list holds one item, so 0 is the valid index. The calls try one below it, one just past
    // the end and one further out, through getters, setters and actions.
    const std::function<void(clsConsole&)> uses[] = {
        [](clsConsole& c) { c.Value(-1); },    [](clsConsole& c) { c.set_Title(1, "x"); },
        [](clsConsole& c) { c.UpDown(1, 1); }, [](clsConsole& c) { c.set_flgEnterOn(1, true); },
        [](clsConsole& c) { c.SendE8(2); },
    };
    for (const auto& use : uses) {
        // The statement runs in a child process, which must end with code 3 and print the given
        // text. The console is created inside it, so every use starts with a fresh list.
        EXPECT_EXIT(
            {
                clsConsole console;
                console.AddItem();
                use(console);
            },
            testing::ExitedWithCode(3), "index out of range");
    }
}

} // namespace
