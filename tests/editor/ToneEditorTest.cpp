/*
 * Exercises the editing of a channel's receive and transmit tones, which are either off, one of a
 * numbered list of tones, or a digital code. A capsule from make_ carries a key, typed text or
 * popup choice into ToneEditor::Edit, which changes the tones in place and leaves the cell's text
 * in the capsule. The last argument selects the tone being edited: false for receive, true for
 * transmit. Most tests go through EditReceive and a small table of three tones, while the last one
 * runs against the shipped table.
 */
#include "editor/values/ToneEditor.h"

#include "core/cmcCellObj.h"
#include "tests/editor/ValueEditorFixture.h"

#include <vector>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::FakeValueEditorHost;
using valuetest::Selection;

constexpr std::uint8_t kOn = datCh::kToneOn;
// The digital flag alone does not make a tone active: kToneOn has to be set with it, and inversion
// is a third bit on top of both.
constexpr std::uint8_t kDigital = datCh::kToneOn | datCh::kToneDigital;
constexpr std::uint8_t kInverted = datCh::kToneOn | datCh::kToneDigital | datCh::kToneInverted;

// Layout order: Off, 67.0, 71.9, 74.4, then the digital item, in the list of the shipped
// table's form (FlexDtcs) or, as a careless table might have it, of the tones' cell id.
std::vector<std::string> Table(const char* digitalCellId)
{
    return {
        "#GI_AppItem_Ctcss",
        "67.0,71.9",
        "74.4",
        "#GI_Sheet_Sel_Mch_CTone_Cells",
        std::string("{S(%CT_Null.Flex0[52])}Off|{S(%CT_Null.Flex0[0])}67.0|{S(%CT_Null.Flex0[1])}71.9|"
                    "{S(%CT_Null.Flex0[2])}74.4|{S(%CT_Null.") +
            digitalCellId + "[53])}DCS",
        "#",
        "#End_Of_Ovl",
    };
}

// The index is the tone's place in the list, so index 0 is 67.0 and not "no tone". Off is the
// default Tone, whose flags lack kToneOn.
datCh::Tone Ctcss(int index)
{
    return {kOn, static_cast<std::uint16_t>(index), 0};
}

// Codes are written as octal literals in the cases because their text shows octal digits: 0754 is
// 492 in decimal and reads "754".
datCh::Tone Digital(std::uint8_t flags, int code)
{
    return {flags, 0, static_cast<std::uint16_t>(code)};
}

class ToneEditorTest : public valuetest::ValueEditorTest {
protected:
    ToneEditorTest() : ValueEditorTest(Table("FlexDtcs")) {}

    // Edits the receive tone of a pair whose transmit tone is off.
    EditResult EditReceive(cmcCellCapsule& capsule, datCh::Tone& tone)
    {
        // The transmit tone is dropped after the call, so tests using this helper say nothing
        // about how it follows.
        datCh::Tone transmit;
        return ToneEditor::Edit(host_, capsule, tone, transmit, false);
    }
};

TEST_F(ToneEditorTest, TypedTextIsADigitalCodeOrTheBeginningOfAToneText)
{
    struct Case {
        const char* typed;
        bool changed;
        datCh::Tone expected;
        const char* text;
    } cases[] = {
        {"754I", true, Digital(kInverted, 0754), "754i"},
        {"023", true, Digital(kDigital, 023), "023N"},
        {" 023n ", true, Digital(kDigital, 023), "023N"},
        {"100", true, Digital(kDigital, 0100), "100N"}, // three octal digits are a code
        {"67", true, Ctcss(0), "67.0"},
        {"71", true, Ctcss(1), "71.9"},
        {"74.4", true, Ctcss(2), "74.4"},
        {"7", false, Ctcss(1), "71.9"}, // two tones begin with 7
        {"7541", false, Ctcss(1), "71.9"},
        {"089", false, Ctcss(1), "71.9"},
        {"", false, Ctcss(1), "71.9"},
    };
    for (const Case& c : cases) {
        datCh::Tone tone = Ctcss(1);
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = EditReceive(capsule, tone);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(tone, c.expected) << c.typed;
        EXPECT_EQ(capsule.outputText, c.text) << c.typed;
    }
}

// With only two states, space and backspace (8) do the same to a digital tone and its code stays.
// Other tones move through the layout order, where Off stands before 67.0. A digital tone without
// kToneOn counts as Off, so space takes it to 67.0 and its code is gone.
TEST_F(ToneEditorTest, SpaceTogglesTheInversionOfADigitalToneAndStepsOtherTones)
{
    struct Case {
        datCh::Tone before;
        int key;
        datCh::Tone after;
        const char* text;
    } cases[] = {
        {Digital(kDigital, 0754), ' ', Digital(kInverted, 0754), "754i"},
        {Digital(kInverted, 0754), 8, Digital(kDigital, 0754), "754N"},
        {Ctcss(0), ' ', Ctcss(1), "71.9"},
        {Ctcss(0), 8, datCh::Tone{}, "Off"},
        {datCh::Tone{}, ' ', Ctcss(0), "67.0"},
        {Digital(datCh::kToneDigital, 0754), ' ', Ctcss(0), "67.0"}, // a digital tone that is off
    };
    for (const Case& c : cases) {
        datCh::Tone tone = c.before;
        cmcCellCapsule& capsule = make_.Key(c.key);
        EXPECT_TRUE(EditReceive(capsule, tone).changed);
        EXPECT_EQ(tone, c.after) << c.text;
        EXPECT_EQ(capsule.outputText, c.text);
    }
}

TEST_F(ToneEditorTest, SteppingNeverLandsOnTheDigitalItem)
{
    // With "Flex0" the digital item belongs to the same list as the tones, directly after 74.4, so
    // a plain step would reach it. With "FlexDtcs" it is in a list of its own. Both tables have to
    // step alike, forward from 74.4 to Off and back again.
    for (const char* digitalCellId : {"FlexDtcs", "Flex0"}) {
        FakeValueEditorHost host(Table(digitalCellId));
        datCh::Tone tone = Ctcss(2);
        datCh::Tone transmit;
        EXPECT_TRUE(ToneEditor::Edit(host, make_.Key(' '), tone, transmit, false).changed);
        EXPECT_EQ(tone, datCh::Tone{}) << digitalCellId << ": past 74.4 comes Off";
        EXPECT_TRUE(ToneEditor::Edit(host, make_.Key(8), tone, transmit, false).changed);
        EXPECT_EQ(tone, Ctcss(2)) << digitalCellId;
    }
}

// Index 52 is the list's Off and clears the whole tone, code included. The digital item by itself
// names no code, so choosing it leaves the tone alone and reports no change.
TEST_F(ToneEditorTest, PopupChoices)
{
    struct Case {
        int cellId, index;
        bool changed;
        datCh::Tone after;
    } cases[] = {
        {Flex0, 1, true, Ctcss(1)},
        {Flex0, 52, true, datCh::Tone{}},
        {FlexDtcs, 53, false, Digital(kDigital, 023)},
    };
    for (const Case& c : cases) {
        datCh::Tone tone = Digital(kDigital, 023);
        cmcCellCapsule& capsule = make_.Choice(c.cellId, c.index);
        EXPECT_EQ(EditReceive(capsule, tone).changed, c.changed) << c.index;
        EXPECT_EQ(tone, c.after) << c.index;
    }
}

TEST_F(ToneEditorTest, TheDigitalItemReopensTheEditorWithTheCodeSelected)
{
    struct Reopen {
        int calls = 0;
        EditorRequest editor;
        // Starts at -1, a value the test does not expect, so that the 0 checked below can only
        // come from the callback.
        int keepClosed = -1;
    } seen;
    for (const datCh::Tone before : {Digital(kInverted, 0754), Ctcss(1)}) {
        // The record is shared by both passes and has to be reset, or the second would count two
        // calls.
        seen = {};
        datCh::Tone tone = before;
        cmcCellCapsule& capsule = make_.Choice(FlexDtcs, 53);
        // The callback captures nothing and reaches the record only through this pointer, so seen
        // has to live until Edit returns.
        capsule.reopenData = &seen;
        capsule.reopenCallback = [](void* data, cmcCellCapsule& c, int keepClosed) {
            auto* s = static_cast<Reopen*>(data);
            ++s->calls;
            s->editor = Selection(c);
            s->keepClosed = keepClosed;
        };
        const EditResult result = EditReceive(capsule, tone);
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(tone, before);
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.keepClosed, 0);
        const std::string code = ToneEditor::DigitalText(before);
        // The selection of four characters from 0 covers the three digits and the letter, so
        // typing replaces the whole code. This holds for the tone that was not digital too.
        EXPECT_EQ(seen.editor, (EditorRequest{code, 0, 4}));
    }
}

// Enter (13) opens the list at the present tone: its own index, 52 for Off, or 53 for a digital
// tone whatever its code. A digit starts typing instead, and the -1 in that row is not compared
// with anything.
TEST_F(ToneEditorTest, KeysOpenTheListOrTheEditor)
{
    struct Case {
        datCh::Tone tone;
        int key;
        CellAnswer answer;
        int initialIndex;
    } cases[] = {
        {Ctcss(2), 13, CellAnswer::kPopupOpened, 2},
        {datCh::Tone{}, 13, CellAnswer::kPopupOpened, 52},
        {Digital(kDigital, 1), 13, CellAnswer::kPopupOpened, 53},
        {Ctcss(2), '7', CellAnswer::kOpenEditor, -1},
    };
    for (const Case& c : cases) {
        datCh::Tone tone = c.tone;
        // The host collects popups across the cases, and the check for exactly one needs an empty
        // list to start from.
        host_.popups.clear();
        cmcCellCapsule& capsule = make_.Key(c.key);
        EXPECT_EQ(EditReceive(capsule, tone).answer, c.answer);
        if (c.answer == CellAnswer::kPopupOpened) {
            ASSERT_EQ(host_.popups.size(), 1u);
            EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_Mch_CTone");
            EXPECT_EQ(host_.popups[0].initialIndex, c.initialIndex);
        } else {
            EXPECT_EQ(Selection(capsule), (EditorRequest{"7", 1, 0}));
        }
    }
}

// Equality is judged on the tones before the edit: 67.0 and 67.0 both become 71.9, while a
// transmit tone of 74.4 beside 67.0 stays. The receive cell is right-aligned either way.
TEST_F(ToneEditorTest, TheTransmitToneFollowsAnEqualReceiveToneAndShowsAnArrow)
{
    struct Case {
        datCh::Tone receive, transmit;
        datCh::Tone transmitAfter;
    } cases[] = {
        {Ctcss(0), Ctcss(0), Ctcss(1)},
        {Ctcss(0), Ctcss(2), Ctcss(2)},
        {Digital(kDigital, 023), Digital(kDigital, 023), Ctcss(1)},
    };
    for (const Case& c : cases) {
        datCh::Tone receive = c.receive;
        datCh::Tone transmit = c.transmit;
        cmcCellCapsule& capsule = make_.Typed("71.9");
        EXPECT_TRUE(ToneEditor::Edit(host_, capsule, receive, transmit, false).changed);
        EXPECT_EQ(receive, Ctcss(1));
        EXPECT_EQ(transmit, c.transmitAfter);
        EXPECT_EQ(make_.cell.layoutFlags & cmcCellObj::kAlignHMask, cmcCellObj::kAlignRight);
    }

    // The transmit cell shows a centred arrow when its tone equals the receive tone. Two tones
    // that are off are equal as well, but the cell says "Off" there, aligned right like other
    // texts.
    struct Shown {
        datCh::Tone receive, transmit;
        const char* text;
        std::uint8_t alignment;
    } shown[] = {
        {Ctcss(1), Ctcss(1), "<-", cmcCellObj::kAlignCentre},
        {Ctcss(1), Ctcss(2), "74.4", cmcCellObj::kAlignRight},
        {datCh::Tone{}, datCh::Tone{}, "Off", cmcCellObj::kAlignRight},
    };
    for (const Shown& s : shown) {
        datCh::Tone receive = s.receive;
        datCh::Tone transmit = s.transmit;
        cmcCellCapsule& capsule = make_.Key(0);
        ToneEditor::Edit(host_, capsule, receive, transmit, true);
        EXPECT_EQ(capsule.outputText, s.text);
        EXPECT_EQ(make_.cell.layoutFlags & cmcCellObj::kAlignHMask, s.alignment) << s.text;
    }
}

// The shipped table: the tone list and the tone texts name the same 52 tones in the same order.
TEST_F(ToneEditorTest, ShippedToneTextsMatchTheToneList)
{
    FakeValueEditorHost shipped;
    // The list is loaded before Find, whose pointer is checked before it is used.
    shipped.cache.Load("GI_Sheet_Sel_Mch_CTone", Flex0);
    const cmcValueList* list = shipped.cache.Find("GI_Sheet_Sel_Mch_CTone", Flex0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->byValue.size(), 53u) << "52 tones and off";
    // Off has the highest value in this list, 52, and the tones take 0 to 51. The digital item has
    // another cell id, so it is not among the 53 entries.
    EXPECT_EQ(list->byValue.back().value, 52);
    EXPECT_EQ(shipped.cache.ValueText("GI_Sheet_Sel_Mch_CTone", FlexDtcs, 53), "DCS...");
    for (int i = 0; i < 52; ++i) {
        const std::string text = shipped.cache.ValueText("GI_Sheet_Sel_Mch_CTone", Flex0, i);
        datCh::Tone receive;
        datCh::Tone transmit;
        // Typing the list's own text has to find the same index in the tone texts. A tone missing
        // or out of place in either of them would give another index here.
        cmcCellCapsule& capsule = make_.Typed(text);
        ToneEditor::Edit(shipped, capsule, receive, transmit, false);
        EXPECT_EQ(receive, Ctcss(i)) << text;
        EXPECT_EQ(capsule.outputText, text);
    }
}

} // namespace
