/*
 * Checks how a channel's receive and transmit frequencies are typed, shown and opened for editing.
 * Parse turns a text in MHz into whole hertz or into nothing. Edit takes a capsule, the channel
 * and a flag that picks the transmit side; it stores an accepted frequency in the channel and
 * fills in the text, the selection and the alignment of the fixture's cell. The two sides are
 * linked: a receive frequency can take the transmit one along, and a transmit frequency equal to
 * the receive one is shown as an arrow.
 */
#include "editor/values/FrequencyEditor.h"

#include "core/cmcCellObj.h"
#include "core/datCh.h"
#include "tests/editor/ValueEditorFixture.h"

#include <optional>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class FrequencyEditorTest : public valuetest::ValueEditorTest {
protected:
    FrequencyEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}

    static datCh Channel(int rx, int tx)
    {
        // The in-use flag is set apart from the frequencies, so Channel(0, 0) stands for a channel
        // that was never filled in.
        datCh channel;
        channel.rxFreq = rx;
        channel.txFreq = tx;
        channel.SetInUse(rx != 0);
        return channel;
    }
};

TEST_F(FrequencyEditorTest, TypedFrequenciesSnapToTheChannelRaster)
{
    // A text can be completed upwards: 145.512 is 500 Hz short of 145.5125 and becomes it. This is
    // not rounding to the nearest raster point, since 145.516 is refused although 145.515625, a
    // multiple of 3.125 kHz, is only 375 Hz away.
    struct Case {
        const char* typed;
        std::optional<int> hertz;
    } cases[] = {
        {"145.5125", 145512500},
        {"145.51", 145510000},
        {"145.516", std::nullopt},
        {"0", std::nullopt},
        {"446.00625", 446006250},
        {"145.50625", 145506250},
        {"145.5", 145500000},
        {"145.512", 145512500},
        {"145.5101", std::nullopt},
        {"145.5143", std::nullopt},
        {"900", std::nullopt},
        {"abc", std::nullopt},
        {"145.5125 MHz", 145512500},
        {"1234567890", std::nullopt},
        // An odd multiple of 3.125 kHz: on the 3.125 kHz raster alone, not the 6.25 kHz one.
        {"50.003125", 50003125},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyEditor::Parse(c.typed), c.hertz) << c.typed;
}

TEST_F(FrequencyEditorTest, TypingTheReceiveFrequency)
{
    // Inhibit bits: bit 0 the channel inhibit, bit 1 the transmit inhibit.
    struct Case {
        const char* what;
        datCh before;
        std::uint8_t inhibitBefore;
        int rx, tx;
        std::uint8_t inhibit;
    } cases[] = {
        {"a new channel gets both frequencies and loses its channel inhibit", Channel(0, 0), 1, 145512500, 145512500,
         0},
        {"a new channel keeps its transmit inhibit", Channel(0, 0), 3, 145512500, 145512500, 2},
        {"a transmit frequency equal to the old one follows", Channel(440000000, 440000000), 3, 145512500, 145512500,
         3},
        {"another transmit frequency stays", Channel(440000000, 445000000), 3, 145512500, 445000000, 3},
    };
    for (const Case& c : cases) {
        datCh channel = c.before;
        // Set after the copy, because Channel takes no inhibit bits. With 3 on a channel not in
        // use, only bit 0 is cleared and 2 remains; on a channel in use both bits stay.
        channel.inhibit = c.inhibitBefore;
        cmcCellCapsule& capsule = make_.Typed("145.5125");
        EXPECT_TRUE(FrequencyEditor::Edit(capsule, channel, false).changed) << c.what;
        EXPECT_TRUE(channel.IsInUse()) << c.what;
        EXPECT_EQ(channel.rxFreq, c.rx) << c.what;
        // The transmit frequency follows when it equalled the old receive frequency: 440/440 MHz
        // becomes 145.5125 on both sides, but 440/445 keeps its 445.
        EXPECT_EQ(channel.txFreq, c.tx) << c.what;
        EXPECT_EQ(channel.inhibit, c.inhibit) << c.what;
        EXPECT_EQ(capsule.outputText, "145.512500");
        // The alignment is left in the fixture's cell, not in the capsule, so it is read there
        // after each edit.
        EXPECT_EQ(make_.cell.layoutFlags & cmcCellObj::kAlignHMask, cmcCellObj::kAlignRight);
    }

    datCh channel = Channel(440000000, 440000000);
    // A refused text must leave the frequency that was there before, not clear it.
    EXPECT_FALSE(FrequencyEditor::Edit(make_.Typed("145.516"), channel, false).changed);
    EXPECT_EQ(channel.rxFreq, 440000000);
    EXPECT_TRUE(FrequencyEditor::Edit(make_.Typed("445"), channel, true).changed);
    EXPECT_EQ(channel.txFreq, 445000000);
    EXPECT_EQ(channel.rxFreq, 440000000) << "the transmit frequency stores only itself";
}

TEST_F(FrequencyEditorTest, Display)
{
    // An unused channel shows no text on either side. A stored value beyond the top of the range
    // is shown as 799.999950, so the text can differ from the number in the channel.
    struct Case {
        datCh channel;
        bool transmit;
        const char* text;
        std::uint8_t alignment;
    } cases[] = {
        {Channel(0, 0), false, "", cmcCellObj::kAlignRight},
        {Channel(0, 0), true, "", cmcCellObj::kAlignRight},
        {Channel(145512500, 145512500), false, "145.512500", cmcCellObj::kAlignRight},
        {Channel(145512500, 145512500), true, "<-", cmcCellObj::kAlignCentre},
        {Channel(145512500, 5000), true, "0.005000", cmcCellObj::kAlignRight},
        {Channel(900000000, 1), false, "799.999950", cmcCellObj::kAlignRight},
    };
    for (const Case& c : cases) {
        // Edit takes the channel by a reference it may write through, so it gets a copy and the
        // table stays as written.
        datCh channel = c.channel;
        cmcCellCapsule& capsule = make_.Key(0);
        FrequencyEditor::Edit(capsule, channel, c.transmit);
        EXPECT_EQ(capsule.outputText, c.text);
        EXPECT_EQ(make_.cell.layoutFlags & cmcCellObj::kAlignHMask, c.alignment) << c.text;
    }
}

TEST_F(FrequencyEditorTest, KeysOpenTheEditor)
{
    // The equals key opens an editor on the transmit side only. There the number is offered even
    // when the cell shows the arrow, as with 145.5125 on both sides.
    struct Case {
        datCh channel;
        bool transmit;
        int key;
        EditorRequest editor; // empty text and selection: no editor
    } cases[] = {
        {Channel(145512500, 146000000), false, 13, {"145.512500", 0, 10}},
        {Channel(145512500, 146000000), false, ' ', {"145.512500", 0, 10}},
        {Channel(145512500, 146000000), true, 8, {"146.000000", 0, 10}},
        {Channel(145512500, 146000000), false, '.', {"145.512500", 4, 0}},
        {Channel(145512500, 145512500), true, '=', {"145.512500", 0, 10}},
        {Channel(145512500, 146000000), false, '=', {}},
        {Channel(145512500, 146000000), true, '4', {"4", 1, 0}},
        {Channel(0, 0), false, 13, {"", 0, 0}},
    };
    for (const Case& c : cases) {
        datCh channel = c.channel;
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = FrequencyEditor::Edit(capsule, channel, c.transmit);
        // Enter on an unused channel opens an editor with no text, so an empty expected text alone
        // does not mean that none opens.
        const bool opens = !c.editor.text.empty() || c.key == 13;
        EXPECT_EQ(result.answer, opens ? CellAnswer::kOpenEditor : CellAnswer::kDone) << c.key;
        if (opens) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

TEST_F(FrequencyEditorTest, ShownFrequenciesRoundTrip)
{
    // 799.9975 and 0.0025 lie one 2.5 kHz step inside 800 MHz and zero, so both ends of the range
    // are covered.
    for (const char* typed : {"145.5125", "446.00625", "799.9975", "0.0025"}) {
        datCh channel = Channel(0, 0);
        cmcCellCapsule& first = make_.Typed(typed);
        ASSERT_TRUE(FrequencyEditor::Edit(first, channel, false).changed) << typed;
        const int stored = channel.rxFreq;
        // Typing the frequency that is already stored still has to count as a change.
        EXPECT_TRUE(FrequencyEditor::Edit(make_.Typed(first.outputText), channel, false).changed);
        EXPECT_EQ(channel.rxFreq, stored) << typed << " shown as " << first.outputText;
    }
}

} // namespace
