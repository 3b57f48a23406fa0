// The memory-channel and bank cells through the cell behaviour, on a working image with the
// shipped text table, a stand-in host and a bus listener that plays the main window's part:
// it names the open bank and makes the new channel that EvInsertChannel asks for.
#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "core/cmcEvMan.h"
#include "core/datCh.h"
#include "editor/channels/RecordShift.h"
#include "editor/clone/ImagePreparation.h"
#include "editor/values/EditorProtocol.h"
#include "tests/editor/CellsFixture.h"
#include "tests/editor/ModelImages.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

// Channel 3's record, for example, starts at 1210 + 3 * 32 = 1306.
constexpr int kChannelsAt = 1210; // channel n's record: 32 bytes from here
constexpr int kChannelSize = 32;

// What is kept of a bus event. The text is held as a string of its own, so the record stays valid
// after the listener has returned.
struct BusEvent {
    int type;
    std::intptr_t pointer;
    std::intptr_t integer;
    std::string text;

    // Lets a test compare the whole list of events with one EXPECT_EQ, which checks their order
    // and number too.
    bool operator==(const BusEvent&) const = default;
};

// Cells are named with On and driven with Run or Shown. Their effect is then read back from the
// working image, the bank sizes, the recorded bus events and the message boxes. OnEvent stands in
// for the main window during a run.
class MchCellsTest : public celltest::CellsFixture {
protected:
    void SetUp() override
    {
        CellsFixture::SetUp();
        // The bus is handed over in two places, the cells' context and the core's. The core's
        // pointer is cleared again in TearDown, before bus_ goes away with the fixture.
        context_.bus = &bus_;
        CoreContext().eventBus = &bus_;
        bus_.AddListener(&MchCellsTest::OnEvent, this);
    }
    void TearDown() override
    {
        // Takes the same pair of function and data that was registered, while the bus and the
        // fixture still exist.
        bus_.RemoveListener(&MchCellsTest::OnEvent, this);
        CoreContext().eventBus = nullptr;
        CellsFixture::TearDown();
    }

    // A static function, because the bus takes a plain callback. The fixture comes back through
    // the data pointer.
    static void OnEvent(void* data, const cmcEvent& event)
    {
        auto* self = static_cast<MchCellsTest*>(data);
        // Questions about the open bank are answered and not recorded, so the expected event lists
        // hold what the cells announce and not what they ask.
        if (event.type == EvAskCurrentBank) {
            self->bus_.Answer(self->bank, 0);
            return;
        }
        // Recorded before the channel is made, so the request shows up even when makesChannels is
        // off.
        self->events.push_back({event.type, event.pointer, event.integer, std::string(event.Text())});
        // The main window's new channel: an empty one at the index, the bank one larger.
        if (event.type == EvInsertChannel && self->makesChannels) {
            // The index comes in event.integer and the bank in event.pointer. Shifting the records
            // and enlarging the bank belong together: with banks of 10 and 3, an insert at 10
            // moves the next bank's first channel to 11, and the size 11 makes that bank start
            // there. One without the other would put channels in the wrong bank.
            int changes = 0;
            RecordShift::ShiftDown(self->Image(), ImageSpan(self->host_.initial.data(), self->host_.initial.size()),
                                   self->Kind(), static_cast<int>(event.integer), kChannelCount, changes);
            const int b = static_cast<int>(event.pointer);
            self->workspace_.SetBankCount(b, BankChannelCount(b) + 1);
        }
    }

    // A view of the working image, not a copy: what is stored through it changes the document.
    ImageSpan Image() { return ImageSpan(workspace_.image.data(), workspace_.image.size()); }
    // Follows the model at the moment of the call, so a test has to set modelType before it loads
    // or puts a channel.
    int Kind() const { return workspace_.modelType == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr; }
    // Gives a loaded record whose fields can be changed freely. Nothing reaches the image until
    // Store() is called on it.
    datCh Channel(int index)
    {
        datCh record(Image());
        record.Load(Kind(), index);
        return record;
    }
    // A channel in use on the frequency, named.
    void PutChannel(int index, const std::string& name, int hertz = 146520000)
    {
        // The record is loaded first, so fields not set here keep what the image held. Tests that
        // need known values clear the image beforehand. The name must fit the record's name field;
        // shorter ones are padded with spaces.
        datCh record = Channel(index);
        record.SetInUse(true);
        record.rxFreq = hertz;
        record.txFreq = hertz;
        record.name.fill(' ');
        std::copy(name.begin(), name.end(), record.name.begin());
        record.Store();
    }
    // The names of channels 0..count-1, "" for an empty channel.
    std::vector<std::string> Layout(int count)
    {
        std::vector<std::string> names;
        for (int index = 0; index < count; ++index) {
            const datCh record = Channel(index);
            std::string name(record.name.begin(), record.name.end());
            // For a name of spaces alone find_last_not_of gives npos, and npos + 1 is 0, so the
            // whole string is erased.
            name.erase(name.find_last_not_of(' ') + 1);
            // Use decides, not the name: a name left in the record of an empty channel still
            // counts as "".
            names.push_back(record.IsInUse() ? name : "");
        }
        return names;
    }
    std::vector<int> Counts()
    {
        std::vector<int> counts;
        for (int b = 0; b < kBankCount; ++b)
            counts.push_back(BankChannelCount(b));
        return counts;
    }
    void SetCounts(const std::vector<int>& counts)
    {
        // Banks beyond the end of the list get 0, so {10, 3} also empties the sizes left by an
        // earlier layout.
        for (int b = 0; b < kBankCount; ++b)
            workspace_.SetBankCount(b, b < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(b)] : 0);
    }

    // The model's shipped initial image, where blank records come from and the preparation
    // takes what it puts back.
    void UseModel(int modelType)
    {
        // Sets the model and the host's initial image together, since the two have to match. The
        // image read must hold at least as many bytes as the host's buffer, whose size decides how
        // much is copied.
        workspace_.modelType = modelType;
        const cmcEeprom initial = editortest::ReadInitialImage(modelType);
        std::memcpy(host_.initial.data(), initial.Data(), host_.initial.size());
    }
    // The image as the write's preparation leaves it.
    std::vector<std::uint8_t> Prepared(ImageSpan image)
    {
        // Works on a copy, so calling it does not touch the document. A test that wants to go on
        // from the result puts it back with SetBytes. A preparation that refuses the image fails
        // the test here.
        cmcEeprom prepared;
        prepared.Resize(static_cast<int>(image.size()));
        std::memcpy(prepared.Data(), image.data(), image.size());
        EXPECT_TRUE(PrepareImage(prepared, editortest::ReadInitialImage(workspace_.modelType), workspace_.modelType));
        return {prepared.Data(), prepared.Data() + prepared.Size()};
    }
    std::vector<std::uint8_t> Bytes() { return {workspace_.image.begin(), workspace_.image.end()}; }
    void SetBytes(const std::vector<std::uint8_t>& bytes) { std::ranges::copy(bytes, workspace_.image.begin()); }

    // Taking the texts also empties the list, so a loop that reads them in each round sees the
    // boxes of that round alone.
    std::vector<std::string> BoxTexts() { return fakes_.TakeBoxTexts(); }
    std::string Block(const char* key) { return values_.table.GetBlock(key); }

    cmcEvMan bus_;
    // The zero-based bank given as the answer to EvAskCurrentBank.
    int bank = 0;
    // When false, the request for a new channel is recorded but no channel is made.
    bool makesChannels = true;
    // Grows over the whole test until it is cleared, so a test that makes several edits clears it
    // before the part it wants to check.
    std::vector<BusEvent> events;
};

// Builds the cell's text form: Cell("CL_Mch_Nar", 3) gives "{(%CT_Mch.CL_Mch_Nar[3])}".
std::string Cell(const char* id, int index, const char* category = "CT_Mch")
{
    return std::string("{(%") + category + "." + id + "[" + std::to_string(index) + "])}";
}

// Each list cell shows and sets its field's bits in the channel's record, and only those:
// value bit k lives at bits[k] (a byte of the record and a bit of it).
TEST_F(MchCellsTest, ListCellsShowAndStoreTheirFieldsBits)
{
    struct Case {
        const char* cell;
        int modelType;
        const char* list;
        // The lowest value bit comes first. The pairs need not be neighbours: CL_Mch_Moni spreads
        // its four bits over three bytes of the record.
        std::vector<std::pair<int, int>> bits;
    } cases[] = {
        {"CL_Mch_Inh", 0, "GI_Sheet_Sel_Mch_ChInh", {{8, 7}}},
        {"CL_Mch_TxInh", 0, "GI_Sheet_Sel_Mch_CH_TxInh", {{12, 7}}},
        {"CL_Mch_Nar", 0, "GI_Sheet_Sel_Mch_Nar", {{23, 7}}},
        {"CL_Mch_Tot", 0, "GI_Sheet_Sel_Misc_OnOff2", {{20, 4}}},
        {"CL_Mch_RfPo", 0, "GI_Sheet_Sel_Mch_RfPwr", {{20, 0}, {20, 1}}},
        {"CL_Mch_Lockout", 0, "GI_Sheet_Sel_Mch_Lockout_Lmr", {{20, 2}, {20, 3}}},
        {"CL_Mch_Lockout", 1, "GI_Sheet_Sel_Mch_Lockout_Pmr", {{20, 2}, {20, 3}}},
        {"CL_Mch_AutoReset", 0, "GI_Sheet_Sel_Mch_AutoReset_Lmr", {{22, 1}}},
        {"CL_Mch_AutoReset", 1, "GI_Sheet_Sel_Mch_AutoReset_Pmr", {{22, 1}, {22, 0}}},
        {"CL_Mch_Log", 0, "GI_Sheet_Sel_Mch_Log_Lmr", {{21, 4}, {21, 5}, {21, 6}, {21, 7}}},
        {"CL_Mch_Log", 1, "GI_Sheet_Sel_Mch_Log_Pmr", {{21, 4}, {21, 5}, {21, 6}, {21, 7}}},
        {"CL_Mch_Scan_Inc", 0, "GI_Sheet_Sel_Mch_ScanInc", {{21, 1}}},
        {"CL_Mch_Scrm_On", 0, "GI_Sheet_Sel_Mch_ScramOn", {{23, 5}, {23, 6}}},
        {"CL_Mch_Moni", 1, "GI_Sheet_Sel_Mch_Moni", {{20, 6}, {21, 3}, {22, 4}, {22, 5}}},
        {"CL_Mch_Sel", 1, "GI_Sheet_Sel_Mch_Sel", {{22, 6}, {22, 7}}},
        {"CL_Mch_Call", 1, "GI_Sheet_Sel_Mch_Call", {{22, 3}}},
        {"CL_Mch_PTT", 1, "GI_Sheet_Sel_Mch_Ptt", {{22, 2}}},
        {"CL_Mch_CH_Mute", 1, "GI_Sheet_Sel_Mch_ChMute", {{21, 0}}},
        {"CL_Mch_Form", 1, "GI_Sheet_Sel_Mch_Form", {{26, 0}, {26, 1}, {26, 2}, {26, 3}}},
        {"CL_Mch_Rpt_L", 1, "GI_Sheet_Sel_Mch_LTone", {{27, 7}}},
        {"CL_Mch_Stn_L", 1, "GI_Sheet_Sel_Mch_LTone", {{28, 7}}},
        {"CL_Mch_Id_L", 1, "GI_Sheet_Sel_Mch_LTone", {{29, 7}}},
        {"CL_Mch_Pos", 1, "GI_Sheet_Sel_Mch_Pos", {{26, 6}, {26, 7}}},
    };
    workspace_.SetBankCount(0, 10);
    constexpr int kIndex = 3;
    for (const Case& c : cases) {
        // The model comes before PutChannel, which loads and stores the record in that model's
        // kind.
        workspace_.modelType = c.modelType;
        PutChannel(kIndex, "CH");
        const std::string cell = Cell(c.cell, kIndex);
        // Runs through each value the bits can hold: two bits give 0 to 3, four give 0 to 15.
        for (int value = 0; value < 1 << c.bits.size(); ++value) {
            SCOPED_TRACE(cell + " model " + std::to_string(c.modelType) + " value " + std::to_string(value));
            // Taken anew for each value, so the previous value is still in the record. Going from
            // 1 to 2 in a two-bit field has to clear the low bit as well as set the high one.
            const auto before = workspace_.image;
            On(cell);
            Run(make_.Choice(Flex0, value));
            auto expected = before;
            // Builds the expected image by hand. For CL_Mch_Moni and value 5, binary 0101, bits 0
            // and 2 are set: bit 6 of record byte 20 and bit 4 of byte 22. Bit 3 of byte 21 and
            // bit 5 of byte 22 are cleared. Record byte 20 of channel 3 is image byte 1210 + 96 +
            // 20 = 1326.
            for (std::size_t k = 0; k < c.bits.size(); ++k) {
                auto& byte = expected[static_cast<std::size_t>(kChannelsAt + kChannelSize * kIndex + c.bits[k].first)];
                const int bit = 1 << c.bits[k].second;
                byte = static_cast<std::uint8_t>((value >> k & 1) != 0 ? byte | bit : byte & ~bit);
            }
            // The whole image is compared, so a change to another field, another channel or the
            // general settings fails as well.
            EXPECT_EQ(workspace_.image, expected);
            const std::string text = values_.cache.ValueText(c.list, Flex0, value);
            // The cell and the list could both give "error" and still agree, so that text is ruled
            // out before the two are compared.
            EXPECT_NE(text, "error");
            EXPECT_EQ(Shown(cell), text);
        }
    }
}

// A setting the radio always puts back, whatever the document holds, is shown as the radio
// will hold it and takes no edit in that model, by no key and no choice; in the other model it
// is edited as any list cell. The write's preparation is the judge of which is which.
TEST_F(MchCellsTest, ASettingTheRadioPutsBackTakesNoEditInThatModel)
{
    struct Case {
        const char* cell;
        int modelType;
        // True when the write's preparation restores the field in this model. The test proves it
        // below before it relies on it for what the cell should do.
        bool putBack;
        const char* list;
        int (*value)(const datCh&);
        void (*set)(datCh&, int);
    };
    // The compander has no field of its own here: it is bit 1 of option. The setter clears that
    // bit and puts in v, which must be 0 or 1, and leaves the other option bits alone.
    const auto compander = [](const datCh& r) { return r.option >> 1 & 1; };
    const auto setCompander = [](datCh& r, int v) { r.option = static_cast<std::uint8_t>((r.option & ~2) | v << 1); };
    const auto monitor = [](const datCh& r) { return r.monitor; };
    const auto setMonitor = [](datCh& r, int v) { r.monitor = v; };
    const auto select = [](const datCh& r) { return r.select; };
    const auto setSelect = [](datCh& r, int v) { r.select = v; };
    const auto call = [](const datCh& r) { return r.call; };
    const auto setCall = [](datCh& r, int v) { r.call = v; };
    const auto ptt = [](const datCh& r) { return r.ptt; };
    const auto setPtt = [](datCh& r, int v) { r.ptt = v; };
    const auto mute = [](const datCh& r) { return r.chMute; };
    const auto setMute = [](datCh& r, int v) { r.chMute = v; };
    const Case cases[] = {
        {"CL_Mch_Compander", 0, true, "GI_Sheet_Sel_Misc_OnOff2", compander, setCompander},
        {"CL_Mch_Compander", 1, true, "GI_Sheet_Sel_Misc_OnOff2", compander, setCompander},
        {"CL_Mch_Moni", 0, true, "GI_Sheet_Sel_Mch_Moni", monitor, setMonitor},
        {"CL_Mch_Moni", 1, false, "GI_Sheet_Sel_Mch_Moni", monitor, setMonitor},
        {"CL_Mch_Sel", 0, true, "GI_Sheet_Sel_Mch_Sel", select, setSelect},
        {"CL_Mch_Sel", 1, false, "GI_Sheet_Sel_Mch_Sel", select, setSelect},
        {"CL_Mch_Call", 0, true, "GI_Sheet_Sel_Mch_Call", call, setCall},
        {"CL_Mch_Call", 1, false, "GI_Sheet_Sel_Mch_Call", call, setCall},
        {"CL_Mch_PTT", 0, true, "GI_Sheet_Sel_Mch_Ptt", ptt, setPtt},
        {"CL_Mch_PTT", 1, false, "GI_Sheet_Sel_Mch_Ptt", ptt, setPtt},
        {"CL_Mch_CH_Mute", 0, true, "GI_Sheet_Sel_Mch_ChMute", mute, setMute},
        {"CL_Mch_CH_Mute", 1, false, "GI_Sheet_Sel_Mch_ChMute", mute, setMute},
    };
    constexpr int kIndex = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " model " + std::to_string(c.modelType));
        workspace_.image.fill(0);
        UseModel(c.modelType);
        workspace_.SetBankCount(0, 10);
        PutChannel(kIndex, "CH");
        // With a receive code the preparation holds call, PTT and channel mute at 1 in model 0.
        // The value put back then differs from the zero a cleared record would show anyway.
        datCh coded = Channel(kIndex);
        coded.rxCodeNo = 1;
        coded.Store();
        // The preparation may change other bytes too. Starting from its result means that a later
        // difference comes from the edit being tried.
        SetBytes(Prepared(Image()));
        const std::vector<std::uint8_t> prepared = Bytes();
        const int held = c.value(Channel(kIndex));
        // A value that differs from the held one and is valid even for a one-bit field.
        const int other = held == 0 ? 1 : 0;

        // What the preparation does with another value.
        datCh changed = Channel(kIndex);
        // Writes the other value straight into the record, past the cell, to see whether it
        // survives the preparation. The prepared image is then put back for the cell's own turn.
        c.set(changed, other);
        changed.Store();
        SetBytes(Prepared(Image()));
        EXPECT_EQ(c.value(Channel(kIndex)) != other, c.putBack) << "the preparation puts the setting back";
        SetBytes(prepared);

        const std::string cell = Cell(c.cell, kIndex);
        EXPECT_EQ(Shown(cell), values_.cache.ValueText(c.list, Flex0, held));
        // Where the setting can be edited, Space and Backspace change it at once, while Enter
        // opens the list and changes nothing yet. Where it is put back, none of the three does
        // anything. The image is restored after each key, so the keys do not build on one another.
        for (const int key : {EditorProtocol::kSpace, EditorProtocol::kBackspace, EditorProtocol::kEnter}) {
            SCOPED_TRACE(key);
            values_.popups.clear();
            On(cell);
            Run(make_.Key(key));
            EXPECT_EQ(Bytes() != prepared, c.putBack ? false : key != EditorProtocol::kEnter);
            EXPECT_EQ(values_.popups.empty(), c.putBack || key != EditorProtocol::kEnter) << "the list opens";
            SetBytes(prepared);
        }
        // A choice is also sent without any open list, so the cell itself has to refuse it, not
        // just keep the list shut.
        On(cell);
        Run(make_.Choice(Flex0, other));
        EXPECT_EQ(c.value(Channel(kIndex)), c.putBack ? held : other) << "chosen from the list";
    }
}

// An LMR channel's call, PTT and channel mute follow its receive code as soon as the code is
// edited, by the preparation's own rule, and no other channel moves: the document holds what
// the write will send. A PMR channel keeps them as they were set.
TEST_F(MchCellsTest, LmrCallPttAndMuteFollowTheReceiveCodeAsSoonAsItIsEdited)
{
    for (const int modelType : {0, 1}) {
        SCOPED_TRACE(modelType);
        workspace_.image.fill(0);
        UseModel(modelType);
        workspace_.SetBankCount(0, 10);
        PutChannel(3, "CODED");
        PutChannel(4, "OTHER");
        // Starts from an image the preparation has nothing to change in, so the comparison after
        // each edit tests the edit alone.
        SetBytes(Prepared(Image()));
        // Copies the 32 bytes of channel 4, image bytes 1338 to 1369. It returns a copy because
        // the image changes before the comparison.
        const auto others = [this] {
            const auto first = workspace_.image.begin() + kChannelsAt + kChannelSize * 4;
            return std::vector<std::uint8_t>(first, first + kChannelSize);
        };
        const std::vector<std::uint8_t> channel4 = others();
        // The receive code has a different cell in each model.
        const char* codes = modelType == 0 ? "CL_Mch_RxCNo2" : "CL_Mch_RxCNo";
        // The same key runs twice: the first '1' sets the code and the second clears it again. The
        // order of the two values matters, and the ASSERT on rxCodeNo stops the test if the key
        // did not toggle.
        for (const bool coded : {true, false}) {
            SCOPED_TRACE(coded ? "a code set" : "the code cleared");
            On(Cell(codes, 3));
            Run(make_.Key('1'));
            const datCh record = Channel(3);
            ASSERT_EQ(record.rxCodeNo != 0, coded);
            // Model 0 derives the three settings from the code. In model 1 they stay at the 0 they
            // started with, whether a code is set or not.
            const int expected = modelType == 0 && coded ? 1 : 0;
            EXPECT_EQ(record.call, expected);
            EXPECT_EQ(record.ptt, expected);
            EXPECT_EQ(record.chMute, expected);
            // Preparing the document once more changes nothing, so it already holds what would be
            // sent.
            EXPECT_EQ(Bytes(), Prepared(Image()));
            EXPECT_EQ(others(), channel4);
            EXPECT_NE(mask & indActiveCell::kRedrawSameIndex, 0) << "the channel's row is repainted";
            if (modelType == 0) {
                EXPECT_EQ(Shown(Cell("CL_Mch_Call", 3)), coded ? "On" : "Off");
                EXPECT_EQ(Shown(Cell("CL_Mch_PTT", 3)), coded ? "Lock" : "Free");
                EXPECT_EQ(Shown(Cell("CL_Mch_CH_Mute", 3)), coded ? "On" : "Off");
            }
        }
    }
}

// The cells with editors of their own reach their own field of the record.
TEST_F(MchCellsTest, EditorCellsSetTheirOwnField)
{
    enum Input { kTyped, kKey, kChoice };
    struct Case {
        const char* cell;
        int modelType;
        Input input;
        // A key is written as its character code: "49" is '1', "48" is '0' and "8" is Backspace.
        std::string text; // typed text, or the key / the chosen item's index as a number
        // Reads the one field the case is about. Two cases with the same input but different
        // getters check both what an edit changes and what it leaves alone.
        int (*field)(const datCh&);
        int expected;
    } cases[] = {
        {"CL_Mch_FreqR", 0, kTyped, "147.0", [](const datCh& r) { return r.rxFreq; }, 147000000},
        {"CL_Mch_FreqR", 0, kTyped, "147.0", [](const datCh& r) { return r.txFreq; }, 147000000}, // tx followed
        {"CL_Mch_FreqT", 0, kTyped, "151.5", [](const datCh& r) { return r.txFreq; }, 151500000},
        {"CL_Mch_FreqT", 0, kTyped, "151.5", [](const datCh& r) { return r.rxFreq; }, 146520000},
        {"CL_Mch_CTone_R", 0, kChoice, "8", [](const datCh& r) { return int{r.rxTone.tone}; }, 8},
        {"CL_Mch_CTone_T", 0, kChoice, "9", [](const datCh& r) { return int{r.txTone.tone}; }, 9},
        {"CL_Mch_CTone_T", 0, kChoice, "9", [](const datCh& r) { return int{r.rxTone.tone}; }, 0},
        {"CL_Mch_Text", 0, kTyped, "NORTH", [](const datCh& r) { return int{r.name[4]}; }, 'H'},
        {"CL_Mch_Scan", 0, kKey, "49", [](const datCh& r) { return r.scan; }, 1 << 9}, // '1': list 0
        {"CL_Mch_Scan", 0, kKey, "48", [](const datCh& r) { return r.scan; }, 1},      // '0': list 9
        {"CL_Mch_Scrm_Code", 0, kTyped, "200", [](const datCh& r) { return r.scrCode; }, 200},
        {"CL_Mch_Scrm_Code", 0, kKey, "8", [](const datCh& r) { return r.scrCode; }, 255}, // Backspace wraps
        {"CL_Mch_2Tone", 0, kTyped, "7", [](const datCh& r) { return r.twoToneNo; }, 7},
        {"CL_Mch_Rpt_C", 1, kTyped, "12", [](const datCh& r) { return r.rptCode; }, 12},
        {"CL_Mch_Stn_C", 1, kTyped, "5", [](const datCh& r) { return r.stnCode; }, 5},
        {"CL_Mch_Id_C", 1, kTyped, "30", [](const datCh& r) { return r.idCode; }, 30},
        {"CL_Mch_RxCNo", 1, kKey, "49", [](const datCh& r) { return r.rxCodeNo; }, 0x80},
        {"CL_Mch_RxCNo2", 0, kKey, "48", [](const datCh& r) { return r.rxCodeNo; }, 1},
        {"CL_Mch_Atr", 0, kChoice, "2", [](const datCh& r) { return r.attr & datCh::kAttrByte330; },
         datCh::kAttrByte330},
    };
    workspace_.SetBankCount(0, 10);
    constexpr int kIndex = 4;
    // The attribute case has to stay last, because the mask checked after the loop is the one its
    // run leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.text);
        workspace_.image.fill(0);
        workspace_.SetBankCount(0, 10);
        workspace_.modelType = c.modelType;
        // Receive and transmit both start at 146.52 MHz. A typed receive frequency takes the
        // transmit one along, while a typed transmit frequency leaves receive at 146520000.
        PutChannel(kIndex, "CH");
        On(Cell(c.cell, kIndex));
        if (c.input == kTyped)
            Run(make_.Typed(c.text));
        else if (c.input == kKey)
            Run(make_.Key(std::stoi(c.text)));
        else
            Run(make_.Choice(Flex0, std::stoi(c.text)));
        EXPECT_EQ(c.field(Channel(kIndex)), c.expected);
    }
    // The attribute mark repaints every attribute cell: another channel loses it.
    EXPECT_EQ(mask & indActiveCell::kRedrawSameCellId, indActiveCell::kRedrawSameCellId);
}

TEST_F(MchCellsTest, TransmitColumnsShowArrowWhenEqualToReceive)
{
    workspace_.SetBankCount(0, 10);
    PutChannel(2, "SAME");
    PutChannel(3, "SPLIT");
    datCh split = Channel(3);
    // Channel 3 differs in its transmit frequency but has equal tones, so it shows that the two
    // transmit columns are judged apart: the frequency is written out and the tone is an arrow.
    split.txFreq = 151500000;
    split.rxTone = {datCh::kToneOn, 8, 0};
    split.txTone = {datCh::kToneOn, 8, 0};
    split.Store();
    EXPECT_EQ(Shown(Cell("CL_Mch_FreqT", 2)), "<-");
    EXPECT_EQ(Shown(Cell("CL_Mch_FreqT", 3)), "151.500000");
    EXPECT_EQ(Shown(Cell("CL_Mch_FreqR", 3)), "146.520000");
    EXPECT_EQ(Shown(Cell("CL_Mch_CTone_T", 3)), "<-");
    EXPECT_EQ(Shown(Cell("CL_Mch_CTone_R", 3)), "82.5");
}

// A channel that may not transmit shows its transmit frequency in grey while painted.
TEST_F(MchCellsTest, TheTransmitFrequencyOfAChannelThatMayNotTransmitIsGrey)
{
    workspace_.SetBankCount(0, 10);
    testsupport::PixelCanvas canvas(8, 8, 0xFFFFFF);
    for (const bool inhibited : {false, true}) {
        PutChannel(2, "TX");
        datCh record = Channel(2);
        // The value 2 inhibits transmitting and 0 inhibits nothing.
        record.inhibit = inhibited ? 2 : 0;
        record.Store();
        // The font is set again in each round, so a colour left by the previous paint cannot pass
        // for this one's.
        canvas.SetFont(platform::DefaultFont());
        On(Cell("CL_Mch_FreqT", 2));
        // A paint is a run with key 0 and a canvas in the capsule. The cell does not report its
        // colour but leaves it in the canvas's font, where it is read after the run.
        cmcCellCapsule& capsule = make_.Key(0);
        capsule.paintCanvas = &canvas;
        Run(capsule, 0);
        EXPECT_EQ(canvas.CurrentFont().color, inhibited ? platform::kIgnoredTextColor : platform::DefaultFont().color)
            << inhibited;
    }
}

// An empty channel shows nothing; a frequency typed on it makes a channel that receives: the
// channel inhibit left in the record is cleared, the transmit inhibit stays.
TEST_F(MchCellsTest, AFrequencyOnAnEmptyChannelMakesAUsableChannel)
{
    workspace_.SetBankCount(0, 10);
    // Channel 5's record starts at 1210 + 5 * 32 = 1370. The two bytes set below are the ones the
    // CL_Mch_Inh and CL_Mch_TxInh cells use.
    constexpr int at = kChannelsAt + kChannelSize * 5;
    Byte(at + 8) = 0x80;  // receive inhibit, no frequency
    Byte(at + 12) = 0x80; // transmit inhibit
    for (const char* cell : {"CL_Mch_FreqR", "CL_Mch_FreqT", "CL_Mch_Nar", "CL_Mch_Text"})
        EXPECT_EQ(Shown(Cell(cell, 5)), "") << cell;
    On(Cell("CL_Mch_FreqR", 5));
    Run(make_.Typed("146.52"));
    const datCh made = Channel(5);
    EXPECT_TRUE(made.IsInUse());
    // The transmit frequency was never typed: it follows the receive one, so the channel can be
    // used at once.
    EXPECT_EQ(made.txFreq, 146520000);
    EXPECT_EQ(made.inhibit, 2);
}

// The row behind the bank's last channel belongs to the bank being shown, not to the channel
// of the next bank that has its index: it shows nothing and changes nothing until a key that
// starts a frequency makes it a new channel.
TEST_F(MchCellsTest, TheRowBehindTheBankMakesANewChannel)
{
    // Bank 0 holds channels 0 to 9, so index 10 is both the row behind it and the first channel of
    // bank 1. The fixture's bank stays 0, which makes it the former.
    SetCounts({10, 3});
    PutChannel(2, "OWN");
    PutChannel(10, "NEXT");
    const auto before = workspace_.image;
    for (const char* cell : {"CL_Mch_FreqR", "CL_Mch_FreqT", "CL_Mch_Nar", "CL_Mch_Text"})
        EXPECT_EQ(Shown(Cell(cell, 10)), "") << cell;
    // Text that arrives without a first digit key, and Space on a list cell, must not start a
    // channel or reach NEXT's record.
    On(Cell("CL_Mch_FreqR", 10));
    Run(make_.Typed("150.0"));
    On(Cell("CL_Mch_Nar", 10));
    Run(make_.Key(' '));
    EXPECT_EQ(workspace_.image, before);
    EXPECT_TRUE(events.empty());

    // The first digit: the main window makes the channel, the editor opens with the digit.
    On(Cell("CL_Mch_FreqR", 10));
    // The capsule is kept by reference because the text the editor should open with is read from
    // it after the run.
    cmcCellCapsule& key = make_.Key('1');
    EXPECT_EQ(Run(key), CellAnswer::kOpenEditor);
    EXPECT_EQ(key.outputText, "1");
    // Bank 0 and index 10, asked for exactly once.
    EXPECT_EQ(events, (std::vector<BusEvent>{{EvInsertChannel, 0, 10, ""}}));
    EXPECT_EQ(Counts(), (std::vector<int>{11, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Layout(12), (std::vector<std::string>{"", "", "OWN", "", "", "", "", "", "", "", "", "NEXT"}));
    // The current cell is still index 10, now inside the bank, so the same text that was ignored
    // above is stored.
    Run(make_.Typed("150.0"));
    EXPECT_EQ(Channel(10).rxFreq, 150000000);
    // NEXT has moved from 10 to 11 and kept its own frequency.
    EXPECT_EQ(Channel(11).rxFreq, 146520000);

    // Without the main window's channel the row stays empty and no editor opens.
    makesChannels = false;
    events.clear();
    // Bank 0 now has 11 channels, so the row behind it is index 11, where NEXT lies.
    On(Cell("CL_Mch_FreqR", 11));
    const auto unmade = workspace_.image;
    // The cell checks whether the channel was really made before it answers. The request still
    // goes out once, but there is no editor, no box and no change to NEXT.
    EXPECT_EQ(Run(make_.Key('1')), CellAnswer::kDone);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(workspace_.image, unmade);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(MchCellsTest, NoNewChannelWhenAll128AreInBanks)
{
    // 10 + 118 = 128, so no channel is left outside the banks.
    SetCounts({10, 118});
    PutChannel(10, "NEXT");
    const auto before = workspace_.image;
    On(Cell("CL_Mch_FreqR", 10));
    cmcCellCapsule& key = make_.Key('1');
    EXPECT_EQ(Run(key), CellAnswer::kDone);
    EXPECT_EQ(key.outputText, "");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Block("GI_AppMess_ChErr_Overflow")});
    // The refusal comes before the main window is asked, so no request appears on the bus.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(workspace_.image, before);
}

TEST_F(MchCellsTest, ChannelNumbersCountWithinTheBank)
{
    // Bank 2 starts behind 4 + 5 channels, at index 9. Index 15 is therefore 15 - 9 + 1 = 7, shown
    // behind the one-based bank number 3 and padded to three places. Index 19 is the row behind
    // the bank's ten channels and shows the new-channel title.
    SetCounts({4, 5, 10});
    bank = 2;
    EXPECT_EQ(Shown(Cell("CL_Mch_No", 15, "CT_Null")), "3-  7");
    EXPECT_EQ(Shown(Cell("CL_Mch_No", 9, "CT_Null")), "3-  1");
    EXPECT_EQ(Shown(Cell("CL_Mch_No", 19, "CT_Null")), values_.table.GetText("GI_NewChTitle"));
    EXPECT_FALSE(values_.table.GetText("GI_NewChTitle").starts_with("#"));
}

// The editors' answers reach the sheet: a list opens as a pop-up, a digit opens the in-place
// editor, painting asks for nothing.
TEST_F(MchCellsTest, TheEditorsAnswerGoesBackToTheSheet)
{
    workspace_.SetBankCount(0, 10);
    PutChannel(1, "CH");
    On(Cell("CL_Mch_RfPo", 1));
    // Enter on a list cell answers that a pop-up was opened, and the entry in popups names the
    // list it was asked for.
    EXPECT_EQ(Run(make_.Key(13)), CellAnswer::kPopupOpened);
    ASSERT_EQ(values_.popups.size(), 1u);
    EXPECT_EQ(values_.popups[0].list, "GI_Sheet_Sel_Mch_RfPwr");
    On(Cell("CL_Mch_Scrm_Code", 1));
    EXPECT_EQ(Run(make_.Key('4')), CellAnswer::kOpenEditor);
    EXPECT_EQ(Run(make_.Key(0), 0), CellAnswer::kDone);
}

// Resizing a bank moves the banks behind it and never loses a channel that holds data. Layout
// holds the names of channels 0..n-1, "" for an empty one.
TEST_F(MchCellsTest, ResizingABankKeepsEveryChannelWithData)
{
    using Names = std::vector<std::string>;
    using Counts8 = std::vector<int>;
    // Bank 0 has seven named channels and three empty ones at its end, and bank 1 three named
    // ones. The smallest size bank 0 can take without losing data is therefore 7.
    const Names tenWithThreeEmpty = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", "", "B0", "B1", "B2"};
    // A size below the last channel in use is raised to keep it: typing 5 gives 7 and a box. A
    // size beyond the free channels is cut: with 3 in bank 1, typing 200 gives 128 - 3 = 125 and a
    // box, while 125 itself passes quietly. Space and Backspace stop at the same limits without a
    // box.
    struct Case {
        const char* what;
        Counts8 counts;
        Names layout;
        int bankNo;
        std::string typed; // or, when empty, the key
        int key;
        const char* box; // or none
        Counts8 countsAfter;
        Names layoutAfter;
        // A named channel counts as data even when it is empty. With 8 here, typing 7 leaves the
        // bank at 9, so that channel 8 stays. At -1 the byte is set to 127 instead.
        int markA = -1; // the channel image byte 329 names
    } cases[] = {
        {"below the empty tail",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "5",
         0,
         "GI_AppMess_ChErr_NotBlank",
         {7, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1", "B2", "", "", ""}},
        {"below nothing",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "-1",
         0,
         "GI_AppMess_ChErr_NoCh",
         {7, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1", "B2", "", "", ""}},
        {"into the tail",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "8",
         0,
         nullptr,
         {8, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "B0", "B1", "B2", "", ""}},
        {"grown",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "12",
         0,
         nullptr,
         {12, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", "", "", "", "B0", "B1", "B2"}},
        {"grown behind a full bank",
         {7, 1},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0"},
         0,
         "9",
         0,
         nullptr,
         {9, 1},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", "B0"}},
        {"grown past the free channels",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "200",
         0,
         "GI_AppMess_ChErr_Overflow",
         {125, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", ""}},
        {"grown by exactly the free channels",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "125",
         0,
         nullptr,
         {125, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", ""}},
        {"an empty bank emptied",
         {3, 3, 2},
         {"A0", "", "", "", "", "", "C0", ""},
         1,
         "0",
         0,
         nullptr,
         {3, 0, 2},
         {"A0", "", "", "C0", "", "", "", ""}},
        {"an empty first bank grown",
         {0, 3},
         {"B0", "B1", "B2"},
         0,
         "2",
         0,
         nullptr,
         {2, 3},
         {"", "", "B0", "B1", "B2"}},
        {"a marked empty channel stays",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "7",
         0,
         "GI_AppMess_ChErr_NotBlank",
         {9, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", "B0", "B1", "B2", ""},
         8},
        {"Backspace stops at the floor",
         {7, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0"},
         0,
         "",
         8,
         nullptr,
         {7, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0"}},
        {"Space stops at the top", {10, 118}, tenWithThreeEmpty, 0, "", ' ', nullptr, {10, 118}, tenWithThreeEmpty},
        {"Space grows by one",
         {10, 3},
         tenWithThreeEmpty,
         0,
         "",
         ' ',
         nullptr,
         {11, 3},
         {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "", "", "", "", "B0", "B1", "B2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own document, so names left by the case before cannot turn up in
        // the layout.
        workspace_.image.fill(0);
        Byte(338) = 0x20; // the E mark in use, naming no channel
        SetCounts(c.counts);
        for (std::size_t i = 0; i < c.layout.size(); ++i)
            if (!c.layout[i].empty())
                PutChannel(static_cast<int>(i), c.layout[i]);
        // The fill left zeros, which in byte 329 would name channel 0. The value 127 points to the
        // last channel instead, away from the empty tail of bank 0 that the cases shrink.
        Byte(328) = 127;
        Byte(329) = static_cast<std::uint8_t>(c.markA >= 0 ? c.markA : 127);
        Byte(330) = 127;
        On(Cell("CL_Mch_Bank", c.bankNo, "CT_BankOp"));
        cmcCellCapsule& capsule = c.typed.empty() ? make_.Key(c.key) : make_.Typed(c.typed);
        Run(capsule);
        Counts8 expected = c.countsAfter;
        // The cases list just the banks they use; the rest must be 0.
        expected.resize(kBankCount);
        EXPECT_EQ(Counts(), expected);
        // The cell gives back the size that came into force, not the one typed: "7" after typing
        // 5.
        EXPECT_EQ(capsule.outputText, std::to_string(expected[static_cast<std::size_t>(c.bankNo)]));
        // Compares as many channels as the case lists. The cases that grow to 125 stop after ten
        // and do not look at where bank 1 went.
        EXPECT_EQ(Layout(static_cast<int>(c.layoutAfter.size())), c.layoutAfter);
        EXPECT_EQ(BoxTexts(), c.box != nullptr ? Names{Block(c.box)} : Names{});
    }
    // If the two texts were the same, the first two cases could not tell which message was shown.
    EXPECT_NE(Block("GI_AppMess_ChErr_NotBlank"), Block("GI_AppMess_ChErr_NoCh"));
}

TEST_F(MchCellsTest, BankFiguresCountChannelsAndTheirUse)
{
    // The banks cover channels 0 to 3, 4 to 7 and 8 to 9, with two, one and one of them in use.
    SetCounts({4, 4, 2});
    for (int channel : {0, 1, 5, 9})
        PutChannel(channel, "X");
    // The CL_Mch figures leave this channel out: rows 8 and 9 show 4 used in the banks and 128 - 4
    // = 124. The CL_Bank figures count it: 5 in total and 128 - 5 = 123 left.
    PutChannel(20, "OUTSIDE"); // in no bank, yet a channel in use
    struct Case {
        std::string cell;
        std::string shown;
    } cases[] = {
        {Cell("CL_Mch_Bank", 0, "CT_BankOp"), "4"},
        {Cell("CL_Mch_Bank", 2, "CT_BankOp"), "2"},
        {Cell("CL_Mch_Bank", 8, "CT_BankOp"), "10"},
        {Cell("CL_Mch_Bank", 9, "CT_BankOp"), "118"},
        {Cell("CL_Mch_UsedCHs", 0, "CT_BankOp"), "2"},
        {Cell("CL_Mch_UsedCHs", 2, "CT_BankOp"), "1"},
        {Cell("CL_Mch_UsedCHs", 8, "CT_BankOp"), "4"},
        {Cell("CL_Mch_UsedCHs", 9, "CT_BankOp"), "124"},
        {Cell("CL_Bank_UsedQty", 1, "CT_BankOp"), "1"},
        {Cell("CL_Bank_UsedQty", 2, "CT_BankOp"), "1"}, // channels 8..11
        {Cell("CL_Bank_UsedTotal", 0, "CT_BankOp"), "5"},
        {Cell("CL_Bank_UsedLeft", 0, "CT_BankOp"), "123"},
        {Cell("CL_Bank_DaruZuvev", 0, "CT_BankOp"), "Non"},
        {Cell("CL_Mch_DaruZuvev", 9, "CT_BankOp"), "----"},
        {Cell("CL_Bank_SelBankFree", 0, "CT_BankOp"),
         values_.cache.ValueText("GI_Sheet_Sel_Bank_SelBankFree", Flex0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.cell), c.shown) << c.cell;
    // With 128 channels in the first bank the mode reads as 0 and the used quantity is dashed out;
    // the layout before it read as 1. The mode shown follows from the sizes.
    SetCounts({128});
    EXPECT_EQ(Shown(Cell("CL_Bank_UsedQty", 0, "CT_BankOp")), "---");
    EXPECT_EQ(Shown(Cell("CL_Bank_SelBankFree", 0, "CT_BankOp")),
              values_.cache.ValueText("GI_Sheet_Sel_Bank_SelBankFree", Flex0, 0));
}

TEST_F(MchCellsTest, BankSettingsChangeTheTableAndTellTheTree)
{
    SetCounts({128});
    On(Cell("CL_Bank_SelBankFree", 0, "CT_BankOp"));
    // Leaving the single bank of 128 for mode 1 gives the first two banks four channels each. The
    // event is there without the timers being fired, so it is sent at once.
    Run(make_.Choice(Flex0, 1));
    EXPECT_EQ(Counts(), (std::vector<int>{4, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(events, (std::vector<BusEvent>{{EvImageReplaced, 0, 0, ""}}));
    EXPECT_EQ(mask & indActiveCell::kRedrawAll, indActiveCell::kRedrawAll);
    // The mode already in force keeps the layout the user made.
    SetCounts({10, 20});
    Run(make_.Choice(Flex0, 1));
    EXPECT_EQ(Counts(), (std::vector<int>{10, 20, 0, 0, 0, 0, 0, 0}));
    // Cleared so that the list checked at the end holds just the events of the two edits below.
    events.clear();

    On(Cell("CL_Mch_DaruZuvev", 2, "CT_BankOp"));
    Run(make_.Choice(Flex0, 1));
    EXPECT_TRUE(GetBankFlag(2));
    // Bank 2's flag is bit 5 of the byte, and the other banks' flags stay clear.
    EXPECT_EQ(Byte(326), 0x20);
    On(Cell("CL_Mch_BankText", 1, "CT_BankOp"));
    Run(make_.Typed("ALPHA"));
    // Bank 1's name takes the eight bytes from 648, padded with spaces. The tree's text carries
    // the padding too, behind the one-based number: "2: ALPHA   ".
    EXPECT_EQ(std::string(workspace_.image.begin() + 648, workspace_.image.begin() + 656), "ALPHA   ");
    EXPECT_EQ(Shown(Cell("CL_Mch_DaruZuvev", 2, "CT_BankOp")),
              values_.cache.ValueText("GI_Sheet_Sel_Misc_OnOff2", Flex0, 1));
    // These two events are posted and wait for a timer, so they reach the listener now, in the
    // order of the edits.
    fakes_.timers.FireAll(); // the posted events
    EXPECT_EQ(events, (std::vector<BusEvent>{{EvRebuildBankNodes, 0, 0, ""}, {EvBankNodeText, 0, 1, "2: ALPHA   "}}));
}

} // namespace
