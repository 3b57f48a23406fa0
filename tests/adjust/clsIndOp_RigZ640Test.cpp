// The adjust operations in the window, on a fake serial device with a scripted radio and
// manual time: the cycle, the items and the Enter procedures step by step.
#include "adjust/frmMain.h"

#include "adjust/CloneErrMessage.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"
#include "tests/adjust/ScriptedRadio.h"
#include "tests/support/FakePlatformTest.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace adj;

using adjusttest::ScriptedRadio;
using Item = clsIndOp_RigZ640::Item;
using Sub = EnterSubOperation;

class clsIndOp_RigZ640Test : public testsupport::FakePlatformTest {
protected:
    clsIndOp_RigZ640Test() : FakePlatformTest({.startMs = 20000}) {}
    void SetUp() override
    {
        radio_ = std::make_unique<ScriptedRadio>(fakes_.device());
        radio_->image = ScriptedRadio::Pattern();
        identity_.radioNameM = "2622";
        identity_.radionameS = "0100";
        form_ = std::make_unique<frmCom>();
        window_ = std::make_unique<frmMain>(*form_, identity_);
        form_->SetHost(window_.get());
        form_->EnableTimer(true);
    }
    void TearDown() override
    {
        window_.reset();
        form_.reset();
    }
    clsIndOp_RigZ640& Ops() { return window_->Operations(); }
    clsConsole& Console() { return Ops().Console(); }
    void Ticks(int n) { fakes_.Ticks(n, frmCom::kHeartbeatMs); }
    // Ticks until nothing is left to send and the sequencer is idle.
    void Settle(int maxTicks = 3000)
    {
        for (int i = 0; i < maxTicks; ++i) {
            Ticks(1);
            bool changed = false;
            for (int k = 0; k < Console().ListCount(); ++k)
                changed = changed || Console().flgChanged(k);
            if (!changed && !window_->Sequence().OpRunning() && Ops().Step() >= AdjustStep::kTakeReload &&
                Ops().SubOperation() == Sub::kNone)
                return;
        }
    }
    void Connect()
    {
        window_->Button(0)->click();
        Settle();
        ASSERT_GE(Ops().Step(), AdjustStep::kTakeReload);
    }
    // Reload, and ticks until the cycle has read every converter.
    void Reload()
    {
        window_->Button(1)->click();
        bool reading = false;
        for (int i = 0; i < 5000; ++i) {
            Ticks(1);
            const bool now = Ops().Step() >= AdjustStep::kReadVin && Ops().Step() <= AdjustStep::kReadAgc;
            if (reading && !now)
                return;
            reading = reading || now;
        }
        FAIL() << "the reload did not end";
    }
    // The converter rows that do not show their own channel's value now.
    std::vector<std::string> WrongRows() const
    {
        static const int kChannels[] = {0, 3, 5, 4, 16, 17, 12, 13, 14, 11, 15, 18}; // A/D 1..4, D/A 1..8
        std::vector<std::string> wrong;
        for (int row = 0; row < 12; ++row) {
            const int v = radio_->converters.at(kChannels[row]);
            const bool ad = row < 4;
            const QString text = window_->ConverterList(ad ? 0 : 1)->item((ad ? row : row - 4) + 1)->text();
            if (!text.contains(QString::asprintf("%3d:%02Xh:", v, v)))
                wrong.push_back(text.toStdString());
        }
        return wrong;
    }
    std::vector<int> CommandsSince(std::size_t from) const
    {
        std::vector<int> out;
        for (std::size_t i = from; i < radio_->commands.size(); ++i)
            out.push_back(radio_->commands[i].first);
        return out;
    }

    std::unique_ptr<ScriptedRadio> radio_;
    clsCmcRadio identity_;
    std::unique_ptr<frmCom> form_;
    std::unique_ptr<frmMain> window_;
};

TEST_F(clsIndOp_RigZ640Test, AfterARead_EveryItemGoesOutOnce)
{
    radio_->image[106] = 255; // BAL W
    radio_->image[107] = 128; // BAL N: ratio 128
    radio_->image[72] = 0;    // MOD W 0, MOD N 0: ratio 0
    radio_->image[73] = 0;
    Connect();
    EXPECT_EQ(Console().Value(Item::kBalRatio), 128);
    EXPECT_EQ(Console().Value(Item::kPowerHi), radio_->image[79]);
    std::vector<int> sets;
    for (int c : CommandsSince(0))
        if (c != 0x03)
            sets.push_back(c);
    // The speed command of the Connect, "02" after the read, CH No. first, each W byte followed
    // by its pair byte, and each ratio item sending the pair byte again.
    EXPECT_EQ(sets, (std::vector<int>{0x01, 0x02, 0x00, 0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0B, 0x08, 0x09, 0x09, 0x11,
                                      0x04, 0x0C, 0x0D}));
    EXPECT_EQ(std::count(radio_->commands.begin(), radio_->commands.end(), std::pair<int, int>{0x0B, 128}), 2);
    const auto channel = std::find_if(radio_->commands.begin(), radio_->commands.end(),
                                      [](const std::pair<int, int>& c) { return c.first == 0x00; });
    ASSERT_NE(channel, radio_->commands.end());
    EXPECT_EQ(channel->second, 1) << "channel 1, 1-based";
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
}

TEST_F(clsIndOp_RigZ640Test, ARatioChangeSendsItsPairByte)
{
    radio_->image[106] = 255;
    radio_->image[107] = 128;
    Connect();
    const std::size_t from = radio_->commands.size();
    Console().set_Value(Item::kBalRatio, 255);
    Settle();
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{0x0B}));
    EXPECT_EQ(radio_->commands.back().second, 255);
    EXPECT_EQ(identity_.eepImage().ReadByte(107), 255);
}

TEST_F(clsIndOp_RigZ640Test, RatioPairsRoundToTheNearest)
{
    // From the image, BAL and MOD alike: ratio = N × 255 / W, a half rounded up.
    struct {
        int w, n, ratio;
    } fromImage[] = {
        {255, 128, 128}, {6, 1, 43},  // 42.5: up, also from an even number
        {254, 126, 126},              // 126.496
        {0, 0, 0},       {0, 7, 255}, // no width: the N byte is all there is
    };
    for (const auto& c : fromImage) {
        SCOPED_TRACE(testing::Message() << "W " << c.w << ", N " << c.n);
        radio_->image[106] = radio_->image[72] = static_cast<std::uint8_t>(c.w);
        radio_->image[107] = radio_->image[73] = static_cast<std::uint8_t>(c.n);
        Connect();
        EXPECT_EQ(Console().Value(Item::kBalRatio), c.ratio);
        EXPECT_EQ(Console().Value(Item::kModRatio), c.ratio);
    }

    // To the radio: N = W × ratio / 255, rounded (with 255 odd, never exactly a half).
    struct {
        int w, ratio, n;
    } toRadio[] = {
        {3, 127, 1}, // 1.494
        {3, 128, 2}, // 1.506
    };
    auto lastSent = [this](std::size_t from, int command) {
        int value = -1;
        for (std::size_t i = from; i < radio_->commands.size(); ++i)
            if (radio_->commands[i].first == command)
                value = radio_->commands[i].second;
        return value;
    };
    for (const auto& c : toRadio) {
        SCOPED_TRACE(testing::Message() << "W " << c.w << ", ratio " << c.ratio);
        const std::size_t from = radio_->commands.size();
        for (Item item : {Item::kBalW, Item::kModW})
            Console().set_Value(item, c.w);
        for (Item item : {Item::kBalRatio, Item::kModRatio})
            Console().set_Value(item, c.ratio);
        Settle();
        EXPECT_EQ(lastSent(from, 0x0B), c.n);
        EXPECT_EQ(lastSent(from, 0x09), c.n);
        EXPECT_EQ(identity_.eepImage().ReadByte(107), c.n);
        EXPECT_EQ(identity_.eepImage().ReadByte(73), c.n);
    }
}

TEST_F(clsIndOp_RigZ640Test, ChannelRows)
{
    // Four memory channels (1, 2, 3 and 10). The bytes next to each inhibit flag differ from it
    // in bit 7, so a flag read from a neighbouring byte shows in the row.
    std::fill(radio_->image.begin() + 1218, radio_->image.begin() + 1218 + 32 * 40, 0);
    auto put = [this](int adr, std::initializer_list<int> bytes) {
        for (int b : bytes)
            radio_->image[static_cast<std::size_t>(adr++)] = static_cast<std::uint8_t>(b);
    };
    const int ch1 = 1218, ch2 = 1218 + 32, ch3 = 1218 + 64, ch10 = 1218 + 32 * 9;
    put(ch1, {0x08, 0xBB, 0xB7, 0xC0, 0x08, 0xBB, 0xB7, 0xC0});  // 146.52 MHz both ways
    put(ch1 + 12, {0x03});                                       // High
    put(ch2, {0x08, 0xA4, 0x86, 0x40, 0x80, 0x00, 0x00, 0x00});  // 145 MHz, transmit inhibited
    put(ch2 + 12, {0x02});                                       // Low2
    put(ch3, {0x80, 0x00, 0x00, 0x00, 0x19, 0xDD, 0x18, 0x00});  // receive inhibited, 433.92 MHz
    put(ch10, {0x1A, 0x95, 0x83, 0xEA, 0x08, 0xA4, 0x86, 0x40}); // 446.00625 MHz, 145 MHz
    put(ch10 + 15, {0x80});                                      // Narrow
    Connect();
    ASSERT_EQ(Console().Max(Item::kChNo), 3);

    const char* const rows[] = {
        "    CH No.: 01 RX = 146.520000, TX =   <-        RF Power: High  Mode: Wide",
        "    CH No.: 02 RX = 145.000000, TX = Inhibit     RF Power: Low2  Mode: Wide",
        "    CH No.: 03 RX = Inhibit   , TX = 433.920000  RF Power: Low1  Mode: Wide",
        "    CH No.: 10 RX = 446.006250, TX = 145.000000  RF Power: Low1  Mode: Narrow",
    };
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(value);
        Console().set_Value(Item::kChNo, value);
        EXPECT_EQ(window_->ConsoleList()->item(Item::kChNo)->text().toStdString(), rows[value]);
    }
}

TEST_F(clsIndOp_RigZ640Test, ConverterLines)
{
    radio_->converters[0] = 200; // VIN
    radio_->converters[3] = 0;   // TEMPS out of range
    radio_->converters[13] = 128;
    Connect();
    EXPECT_EQ(window_->ConverterList(0)->item(1)->text(), QStringLiteral("VIN  :200:C8h: 15.69V"));
    EXPECT_EQ(window_->ConverterList(0)->item(2)->text(), QStringLiteral("TEMPS:  0:00h:*Error"));
    EXPECT_EQ(window_->ConverterList(1)->item(4)->text(), QStringLiteral("MOD BAL:128:80h: 50.20%"));
    EXPECT_EQ(window_->ConverterList(0)->item(0)->text(), QStringLiteral("[A/D]"));

    // Reload reads them all again; only changed rows are rewritten.
    radio_->converters[0] = 201;
    const std::size_t from = radio_->commands.size();
    window_->Button(1)->click();
    Settle();
    const std::vector<int> reads = CommandsSince(from);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 0x03), 12);
    EXPECT_EQ(window_->ConverterList(0)->item(1)->text(), QStringLiteral("VIN  :201:C9h: 15.76V"));
}

// A converter answer names no channel. A radio that answers late has a read sent again, and the
// answers owed to its earlier sends must never be taken for the reads after it: after a Reload
// every row shows its own channel's value, and no box comes, however the radio was late.
TEST_F(clsIndOp_RigZ640Test, LateAnswersNeverShowAnotherChannelsValue)
{
    // The channels in the order of the rows: A/D 1..4, then D/A 1..8.
    const int channels[] = {0, 3, 5, 4, 16, 17, 12, 13, 14, 11, 15, 18};
    int heard = 0; // converter reads the radio has heard in this case, sends again included
    struct Case {
        const char* name;
        std::function<int(int heard)> lateness;
        bool oneAtATime = false;
    } cases[] = {
        {"each answer 1.3 s late", [](int) { return 1300; }},
        {"each answer 2.5 s late", [](int) { return 2500; }},
        {"one at a time, 1.3 s each", [](int) { return 1300; }, true},
        {"one at a time, 2.5 s each", [](int) { return 2500; }, true},
        {"one at a time, 3.5 s each", [](int) { return 3500; }, true},
        {"stopped for 1.5 s at the first read", [](int n) { return n == 0 ? 1500 : 0; }},
        {"stopped for 3 s at the fifth read", [](int n) { return n == 4 ? 3000 : 0; }},
        {"the first read lost", [](int n) { return n == 0 ? ScriptedRadio::kLost : 0; }},
        {"the ninth read lost", [](int n) { return n == 8 ? ScriptedRadio::kLost : 0; }},
    };
    Connect();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // Values that differ from channel to channel and from the last round's.
        for (std::size_t row = 0; row < std::size(channels); ++row)
            radio_->converters[channels[row]] = 20 + static_cast<int>(row) * 17 + round;
        heard = 0;
        radio_->converterLateness = [&](int, const ByteString&) { return c.lateness(heard++); };
        radio_->oneAtATime = c.oneAtATime;
        Reload(); // the rows as this reload left them, before anything could read them again
        radio_->converterLateness = {};
        radio_->oneAtATime = false;
        for (std::size_t row = 0; row < std::size(channels); ++row) {
            const int v = radio_->converters[channels[row]];
            const bool ad = row < 4;
            const QString text =
                window_->ConverterList(ad ? 0 : 1)->item(static_cast<int>(ad ? row : row - 4) + 1)->text();
            EXPECT_TRUE(text.contains(QString::asprintf("%3d:%02Xh:", v, v)))
                << "channel " << channels[row] << ": " << text.toStdString();
        }
        EXPECT_TRUE(fakes_.boxes.Shown().empty());
        EXPECT_GT(heard, 12) << "a read was sent again";
    }
}

// Two stalls back to back, as a failing hub or adapter gives them: the radio stops 1.5 s at a
// read, so it is sent again, and 3 s more right after its first answer, longer than the wait
// for the owed one. The next read takes that answer, and so on, until the last read's own
// answer comes while nothing is asked. The figures are then read again; when that goes out of
// step too, a box says so. A figure is never left shifted without a word.
TEST_F(clsIndOp_RigZ640Test, AReloadWhoseAnswersWentOutOfStepIsReadAgainOrReported)
{
    struct Case {
        const char* name;
        std::vector<int> stalls; // reads heard since the Reload, sends again included
        bool readAgain;
        bool box;
    } cases[] = {
        {"at VIN", {0}, true, false},
        {"at LVIN", {3}, true, false},
        {"at SQL Lev", {10}, true, false},
        // Its owed answer is only late: no read was asked since.
        {"at AGC, the last read", {11}, false, false},
        // 12 reads and a resend, then the same LVIN read again.
        {"at LVIN, and again when it is read again", {3, 13 + 3}, true, true},
    };
    Connect();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        for (auto& [channel, value] : radio_->converters)
            value = (channel * 13 + round * 7) % 250 + 3; // every one its own, every round anew
        const int base = radio_->ReadsHeard();
        for (int k : c.stalls)
            radio_->StallAt(base + k, 1500, 3000);
        fakes_.boxes.ClearShown();
        Reload();
        Ticks(20000 / frmCom::kHeartbeatMs); // the answer out of step, and the figures read again
        EXPECT_EQ(radio_->ReadsHeard() - base > 13, c.readAgain) << radio_->ReadsHeard() - base << " reads";
        if (c.box) {
            ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
            EXPECT_EQ(fakes_.boxes.Shown()[0].text, OutOfStepMessage());
            EXPECT_EQ(fakes_.boxes.Shown()[0].text,
                      "Answers from transceiver came out of step.\r\nThe A/D and D/A values shown may be wrong.\r\n"
                      "Press Reload(F5) to read them again.\r\n\r\nCheck the following:\r\n"
                      "- Cloning cable connections.");
        } else {
            EXPECT_TRUE(fakes_.boxes.Shown().empty());
            EXPECT_EQ(WrongRows(), std::vector<std::string>{});
        }
        EXPECT_EQ(Ops().Step() >= AdjustStep::kTakeReload, true) << "still connected";
    }
}

// LVIN of a radio whose band-pass rows each have a plateau: T1 at 10..20, T2 at -30..-20.
int TwoPlateaus(int channel, const ByteString& image)
{
    if (channel != 4)
        return -1;
    const int t1 = static_cast<std::int8_t>(image[68]);
    const int t2 = static_cast<std::int8_t>(image[69]);
    return 100 + (t1 >= 10 && t1 <= 20 ? 50 : 0) + (t2 >= -30 && t2 <= -20 ? 60 : 0);
}

// The same stalls in a band-pass sweep. Its setting comes from the plateau it read, so a reading
// taken for the setting after its own would store one beside the peak. The radio ends with the
// true peak, or, with a box, with its value from before the sweep; never with another.
TEST_F(clsIndOp_RigZ640Test, AStallInABandPassSweepLeavesThePeakOrTheValueFromBefore)
{
    radio_->converters[5] = 48; // SD: BPF ALL sweeps from -48 in steps of 2
    radio_->converterHook = TwoPlateaus;
    const int t1Before = 68; // the pattern image
    const int t2Before = 69;
    struct Case {
        const char* name;
        int row;   // whose Enter starts the sweep
        int stall; // at the read heard as number..., from 0 (the SD read)
        bool putBack;
    } cases[] = {
        // BPF T1: SD, then the settings -128..127 (reads 1..256), then SD. A stall at a read
        // after which the row's first setting goes out (a 200 ms pause after each) leaves an
        // answer that is only late: nothing took it.
        {"T1: at the SD read", Item::kBpfT1, 0, false},
        {"T1: at the first setting", Item::kBpfT1, 1, true},
        {"T1: at the plateau's last setting", Item::kBpfT1, 20 + 129, true},
        // Stored only once the late answer could have come: the SD read after it does not take it.
        {"T1: at the last setting", Item::kBpfT1, 256, false},
        {"T1: at the SD read after it", Item::kBpfT1, 257, false},
        // BPF ALL: SD, T1 -48..126 in steps of 2 and 127 (reads 1..89), SD, T2 the same, SD.
        {"ALL: at the last setting of T1", Item::kBpfAll, 89, false},
        {"ALL: at the SD read between the rows", Item::kBpfAll, 90, false},
        {"ALL: in the middle of T2", Item::kBpfAll, 130, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio_->image[68] = static_cast<std::uint8_t>(t1Before);
        radio_->image[69] = static_cast<std::uint8_t>(t2Before);
        Connect();
        fakes_.boxes.ClearShown();
        radio_->StallAt(radio_->ReadsHeard() + c.stall, 1500, 3000);
        Console().EnterPushed(c.row);
        for (int i = 0; i < 20 && Ops().SubOperation() == Sub::kNone; ++i)
            Ticks(1);
        ASSERT_NE(Ops().SubOperation(), Sub::kNone);
        for (int i = 0; i < 20000 && Ops().SubOperation() != Sub::kNone; ++i)
            Ticks(1);
        Settle();
        // Whatever the radio still holds back comes now, so a late sign of a shift is seen too.
        Ticks(5000 / frmCom::kHeartbeatMs);
        const int t1 = static_cast<std::int8_t>(radio_->image[68]);
        const int t2 = static_cast<std::int8_t>(radio_->image[69]);
        if (c.putBack) {
            EXPECT_EQ(t1, t1Before);
            EXPECT_EQ(t2, t2Before);
            ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
            const std::string name = c.row == Item::kBpfAll ? "BPF ALL" : "BPF T1";
            EXPECT_EQ(fakes_.boxes.Shown()[0].text, NotFinishedMessage(name));
        } else {
            EXPECT_EQ(t1, 15);
            EXPECT_EQ(t2, c.row == Item::kBpfAll ? -25 : t2Before);
            EXPECT_TRUE(fakes_.boxes.Shown().empty());
        }
        EXPECT_EQ(Console().Value(Item::kBpfT1), t1) << "the row shows what the radio holds";
        EXPECT_EQ(Console().Value(Item::kBpfT2), t2);
        EXPECT_EQ(identity_.eepImage().ReadByte(68), radio_->image[68]);
    }
}

// The S-meter procedure stores a level it reads. A stall at the read it captures leaves the
// answer owed to its resend late: the level is stored once that answer could have come, and
// is right. Out of step while it waits for the S1 level, it is given up: the S3 level it stored
// is put back, and a box says so.
TEST_F(clsIndOp_RigZ640Test, AnSMeterProcedureStoresARightLevelOrPutsBackTheLevelsFromBefore)
{
    radio_->converters[4] = 77;
    Connect();
    int index = Item::kSMeter;
    Ops().ConsEv_Enter(Console(), index, 1, 0); // start
    Settle(40);
    // The S3 level, captured while its read stalls.
    int base = radio_->ReadsHeard();
    radio_->StallAt(base, 1500, 3000);
    for (int i = 0; i < 100 && radio_->ReadsHeard() == base; ++i)
        Ticks(1);
    Ops().ConsEv_Enter(Console(), index, 1, 0);
    for (int i = 0; i < 400 && !(Ops().SubOperation() == Sub::kLevelRead &&
                                 window_->ConsoleList()->item(Item::kSMeter)->text().contains(QStringLiteral("S1")));
         ++i)
        Ticks(1);
    Ticks(5000 / frmCom::kHeartbeatMs); // the answer owed to the resend comes, late
    ASSERT_EQ(radio_->image[87], 77);
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
    ASSERT_EQ(Ops().SubOperation(), Sub::kLevelRead) << "waits for the S1 level";

    // Out of step while the S1 level is awaited.
    radio_->StallAt(radio_->ReadsHeard(), 1500, 3000);
    for (int i = 0; i < 400 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    Settle();
    EXPECT_EQ(radio_->image[87], 87) << "as before the procedure (the pattern image)";
    EXPECT_EQ(radio_->image[86], 86);
    EXPECT_EQ(identity_.eepImage().ReadByte(87), 87);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Answers from transceiver came out of step.\r\nS-METER was not finished: "
                                            "its changes were undone.\r\n\r\nCheck the following:\r\n"
                                            "- Cloning cable connections.");
    EXPECT_EQ(window_->ConsoleList()->item(Item::kSMeter)->text(), QStringLiteral("   S-METER: [Enter] to Start"));
}

// The TXF procedure writes the table bytes of the present area while it follows the setting.
// Given up when its answers go out of step, it puts every byte back as it was before it began.
TEST_F(clsIndOp_RigZ640Test, ATxfProcedureOutOfStepPutsBackTheTable)
{
    radio_->converters[3] = 10; // TEMPS in area 0: bytes 216..219 follow
    radio_->image[217] = 240;
    Connect();
    const ByteString before(radio_->image.begin() + 216, radio_->image.begin() + 256);
    int index = Item::kTxf;
    Ops().ConsEv_Enter(Console(), index, 0, 0);
    for (int i = 0; i < 100 && radio_->image[216] != 0; ++i)
        Ticks(1);
    ASSERT_EQ(radio_->image[216], 0) << "the first point's table bytes are written";
    radio_->StallAt(radio_->ReadsHeard(), 1500, 3000);
    // Connect while the bytes go back is refused: the radio would keep the procedure half done.
    for (int i = 0; i < 400 && radio_->image[216] != before[0]; ++i)
        Ticks(1);
    ASSERT_NE(Ops().SubOperation(), Sub::kNone) << "still putting bytes back";
    Ops().RigOpFunc_ClickCmd00(0);
    for (int i = 0; i < 400 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    Settle();
    EXPECT_EQ(ByteString(radio_->image.begin() + 216, radio_->image.begin() + 256), before);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, NotFinishedMessage("TXF"));
}

TEST_F(clsIndOp_RigZ640Test, AnUnusableConverterAnswerGivesTheMessageAndAReset)
{
    radio_->answerAdjust = [this](const ByteString& frame) {
        if (frame[9] != 0x03)
            return ByteString();
        return ScriptedRadio::RadioFrame(0xE8, {0x26, 0x22, 0x01, 0x01, 0x03, '8', '0'}); // another sub-model
    };
    window_->Button(0)->click();
    for (int i = 0; i < 200 && fakes_.boxes.Shown().empty(); ++i)
        Ticks(1);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text.substr(0, 21), "Communication failed.");
    EXPECT_EQ(Ops().Step(), AdjustStep::kIdle);
}

TEST_F(clsIndOp_RigZ640Test, ReloadAndDispParaOnlyWhileEditing)
{
    window_->Button(1)->click(); // not connected: nothing
    Ticks(5);
    EXPECT_TRUE(radio_->sent.empty());
    Connect();
    window_->Button(2)->click();
    Settle(50);
    for (int i = 0; i < 50 && Ops().Step() != AdjustStep::kDispPara; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().Step(), AdjustStep::kDispPara);
    EXPECT_TRUE(window_->DispPara()->toPlainText().startsWith(QStringLiteral("                POW HI Level: ")));
    EXPECT_FALSE(window_->Button(0)->isEnabled());
    window_->Button(2)->click();
    for (int i = 0; i < 50 && !Ops().RigZ640Prop_EditEnabled(); ++i)
        Ticks(1);
    EXPECT_TRUE(Ops().RigZ640Prop_EditEnabled());
}

TEST_F(clsIndOp_RigZ640Test, SMeterLevels)
{
    radio_->converters[4] = 77; // LVIN
    Connect();
    int index = Item::kSMeter;
    Ops().ConsEv_Enter(Console(), index, 1, 0); // start
    Settle(40);
    Ops().ConsEv_Enter(Console(), index, 1, 0); // capture the S3 level
    for (int i = 0; i < 40 && identity_.eepImage().ReadByte(87) != 77; ++i)
        Ticks(1);
    EXPECT_EQ(identity_.eepImage().ReadByte(87), 77);
    // The row tells when the second half has begun; an Enter before that belongs to the first.
    for (int i = 0; i < 40 && !(window_->ConsoleList()->item(Item::kSMeter)->text().contains(QStringLiteral("S1")) &&
                                Ops().SubOperation() == Sub::kLevelRead);
         ++i)
        Ticks(1);
    EXPECT_EQ(window_->ConsoleList()->item(Item::kSMeter)->text(), QStringLiteral("   S-METER: RSSI S1 Level "));
    radio_->converters[4] = 33;
    Ops().ConsEv_Enter(Console(), index, 1, 0); // capture the S1 level
    for (int i = 0; i < 60 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    EXPECT_EQ(identity_.eepImage().ReadByte(86), 33);
    EXPECT_EQ(radio_->image[87], 77);
    EXPECT_EQ(radio_->image[86], 33);
}

TEST_F(clsIndOp_RigZ640Test, TxfTwoPointCalibrationAtTheColdestArea)
{
    radio_->converters[3] = 10; // TEMPS in area 0
    radio_->image[217] = 240;   // REF Initial of area 0
    Connect();
    int index = Item::kTxf;
    auto tableWrites = [this](std::size_t from) {
        std::vector<int> out;
        for (std::size_t i = from; i < radio_->commands.size(); ++i)
            if (radio_->commands[i].first >= 0x14)
                out.push_back(radio_->commands[i].first);
        return out;
    };
    std::size_t from = radio_->commands.size();
    Ops().ConsEv_Enter(Console(), index, 0, 0); // start: the first point
    for (int i = 0; i < 100 && tableWrites(from).size() < 4; ++i)
        Ticks(1);
    EXPECT_EQ(tableWrites(from), (std::vector<int>{0x14, 0x15, 0x16, 0x17})) << "only areas 0 and 1 follow";
    EXPECT_EQ(Console().Value(Item::kTxf), 240);

    Ops().ConsEv_Enter(Console(), index, 0, 240); // first point taken: base 240
    for (int i = 0; i < 200 && Console().Value(Item::kTxf) != 255; ++i)
        Ticks(1);
    EXPECT_EQ(Console().Value(Item::kTxf), 255) << "the second point starts at 255 above a base of 232";
    EXPECT_TRUE(window_->ConsoleList()->item(Item::kTxf)->text().contains(QStringLiteral("2nd TX Freq")));

    for (int i = 0; i < 50 && Ops().SubOperation() != Sub::kTxfWatch; ++i)
        Ticks(1);
    from = radio_->commands.size();
    Ops().ConsEv_Enter(Console(), index, 0, 255); // second point: the whole table
    for (int i = 0; i < 400 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    EXPECT_EQ(tableWrites(from).size(), 40u);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(radio_->image[static_cast<std::size_t>(217 + 2 * k)], 240) << k; // no constants loaded
        EXPECT_EQ(radio_->image[static_cast<std::size_t>(216 + 2 * k)], 0) << k;
    }
}

TEST_F(clsIndOp_RigZ640Test, BandPassSweepSettlesInTheMiddleOfThePlateau)
{
    // LVIN peaks at 200 for BPF T1 settings 10..20, lower elsewhere.
    radio_->converterHook = [](int channel, const ByteString& image) {
        if (channel != 4)
            return -1;
        const int t1 = static_cast<std::int8_t>(image[68]);
        return t1 >= 10 && t1 <= 20 ? 200 : std::max(0, 150 - std::abs(t1 - 15));
    };
    Connect();
    const int t2 = Console().Value(Item::kBpfT2);
    int index = Item::kBpfT1;
    Ops().ConsEv_Enter(Console(), index, 2, Console().Value(Item::kBpfT1));
    for (int i = 0; i < 20000 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    EXPECT_EQ(Console().Value(Item::kBpfT1), 15);
    EXPECT_EQ(Console().Value(Item::kBpfT2), t2) << "T2 is left as it was";
    Settle();
    EXPECT_EQ(static_cast<std::int8_t>(radio_->image[68]), 15);
}

// The sweep stores the middle of the plateau it read. One late reading, taken for the setting
// after its own, would move the plateau's edge and store a setting beside the peak.
TEST_F(clsIndOp_RigZ640Test, ABandPassSweepWithALateReadingStoresTheTruePeak)
{
    // LVIN peaks at 200 for BPF T1 settings 10..19: its middle is 14.
    radio_->converterHook = [](int channel, const ByteString& image) {
        if (channel != 4)
            return -1;
        const int t1 = static_cast<std::int8_t>(image[68]);
        return t1 >= 10 && t1 <= 19 ? 200 : std::max(0, 150 - std::abs(t1 - 15));
    };
    Connect();
    struct Case {
        const char* name;
        int lateness; // of the first reading at the plateau's last setting
    } cases[] = {
        {"1.3 s late", 1300},
        {"3 s late", 3000},
        {"lost", ScriptedRadio::kLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool late = false;
        radio_->converterLateness = [&](int channel, const ByteString& image) {
            if (late || channel != 4 || static_cast<std::int8_t>(image[68]) != 19)
                return 0;
            late = true;
            return c.lateness;
        };
        int index = Item::kBpfT1;
        Ops().ConsEv_Enter(Console(), index, 2, Console().Value(Item::kBpfT1));
        for (int i = 0; i < 20000 && Ops().SubOperation() != Sub::kNone; ++i)
            Ticks(1);
        radio_->converterLateness = {};
        EXPECT_TRUE(late);
        EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
        EXPECT_EQ(Console().Value(Item::kBpfT1), 14);
        Settle();
        EXPECT_EQ(static_cast<std::int8_t>(radio_->image[68]), 14);
        EXPECT_TRUE(fakes_.boxes.Shown().empty());
    }
}

TEST_F(clsIndOp_RigZ640Test, SweepingBothRowsFindsEachRowsOwnPlateau)
{
    radio_->converters[5] = 48; // SD: both rows start at -48 and step by 2
    radio_->converterHook = TwoPlateaus;
    Connect();
    Console().EnterPushed(Item::kBpfAll); // as the Enter key does; the cycle runs it
    for (int i = 0; i < 20 && Ops().SubOperation() == Sub::kNone; ++i)
        Ticks(1);
    EXPECT_TRUE(window_->ConsoleList()->item(Item::kBpfAll)->text().endsWith(QStringLiteral(": Sweeping")));
    for (int i = 0; i < 20000 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    EXPECT_EQ(Console().Value(Item::kBpfT1), 15);
    EXPECT_EQ(Console().Value(Item::kBpfT2), -25);
    EXPECT_EQ(Console().WaitAfterE8(Item::kBpfT1), 200) << "the pause is restored when the sweep ends";
}

TEST_F(clsIndOp_RigZ640Test, AnUnusableLevelReadingStoresNothing)
{
    radio_->converters[4] = 77;
    Connect();
    int index = Item::kSMeter;
    Ops().ConsEv_Enter(Console(), index, 1, 0);
    Settle(40);
    radio_->answerAdjust = [this](const ByteString& frame) {
        if (frame[9] != 0x03)
            return ByteString();
        return ScriptedRadio::RadioFrame(0xE8, {0x26, 0x22, 0x01, 0x00, 0x03, '4'}); // one character short
    };
    const std::size_t from = radio_->commands.size();
    Ops().ConsEv_Enter(Console(), index, 1, 0); // capture
    for (int i = 0; i < 100 && fakes_.boxes.Shown().empty(); ++i)
        Ticks(1);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    for (int c : CommandsSince(from))
        EXPECT_NE(c, 0x13) << "no level stored from an unusable reading";
    EXPECT_EQ(Ops().Step(), AdjustStep::kIdle);
}

TEST_F(clsIndOp_RigZ640Test, TheConstantsFile)
{
    const std::filesystem::path saved = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("klonra-const-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    auto write = [](const std::string& text) { std::ofstream("Const.ini", std::ios::binary) << text; };

    std::string lines = "Klonra ADJ Rev.1.0 \r\n\t-9.5\r\n1e-1\r\nnan\r\n-9.5E0 ppm\r\nabc\r\n+2\r\n";
    for (int i = 6; i < 21; ++i)
        lines += "0\n";
    write(lines);
    EXPECT_TRUE(Ops().RigZ640Prop_ReadParametersFromExtFile());
    EXPECT_FLOAT_EQ(Ops().Const(0), -9.5f);
    EXPECT_FLOAT_EQ(Ops().Const(1), 0.1f);
    EXPECT_FLOAT_EQ(Ops().Const(2), 0.0f);
    EXPECT_FLOAT_EQ(Ops().Const(3), -9.5f);
    EXPECT_FLOAT_EQ(Ops().Const(4), 0.0f);
    EXPECT_FLOAT_EQ(Ops().Const(5), 2.0f);

    write("Klonra ADJ Rev.1.0\r\n1\r\n");
    EXPECT_FALSE(Ops().RigZ640Prop_ReadParametersFromExtFile()) << "too few lines";
    write("Another title\r\n" + std::string(21 * 3, '1'));
    EXPECT_FALSE(Ops().RigZ640Prop_ReadParametersFromExtFile());

    // Constants so large that every intermediate value overflows an int: still defined.
    std::string huge = "Klonra ADJ Rev.1.0\r\n";
    for (int i = 0; i < 21; ++i)
        huge += (i % 2 ? "1e30\r\n" : "-1e30\r\n");
    write(huge);
    EXPECT_TRUE(Ops().RigZ640Prop_ReadParametersFromExtFile());
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(folder);

    radio_->converters[3] = 10;
    Connect();
    int index = Item::kTxf;
    Ops().ConsEv_Enter(Console(), index, 0, 0);
    Settle(60);
    Ops().ConsEv_Enter(Console(), index, 0, 0);
    for (int i = 0; i < 200 && Ops().SubOperation() != Sub::kTxfWatch; ++i)
        Ticks(1);
    for (int i = 0; i < 200 && !(Ops().SubOperation() == Sub::kTxfWatch && Console().Value(Item::kTxf) == 255); ++i)
        Ticks(1);
    Ops().ConsEv_Enter(Console(), index, 0, 0);
    for (int i = 0; i < 400 && Ops().SubOperation() != Sub::kNone; ++i)
        Ticks(1);
    EXPECT_EQ(Ops().SubOperation(), Sub::kNone);
    for (int k = 0; k < 20; ++k) {
        const int initial = radio_->image[static_cast<std::size_t>(217 + 2 * k)];
        const int slant = static_cast<std::int8_t>(radio_->image[static_cast<std::size_t>(216 + 2 * k)]);
        EXPECT_TRUE(initial == 0 || initial == 255) << k;
        EXPECT_TRUE(slant == -128 || slant == 127 || slant == 0) << k;
    }
}

} // namespace
