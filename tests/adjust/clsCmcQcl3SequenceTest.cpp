/*
 * Runs the connect, image read and adjust exchanges against a simulated radio, serial device and
 * clock, and checks the bytes sent, their speed, the messages shown and the state of the port. A
 * test chooses the simulator's replies, starts a request on sequence_, then lets time pass with
 * Ticks or RunUntilIdle before it looks at the outcome. Results collect in host_.messages and
 * radio_sim_->sent, which keep growing, so a test with several requests clears them in between.
 * Adjust commands are sent after a successful easyCloneRead, which leaves the port open for them.
 */
#include "tests/adjust/AdjustLinkFixture.h"

namespace {

using namespace adj;

using namespace adjusttest;

ByteString Hex(const std::string& text)
{
    return HexToBytes(text);
}

TEST_F(AdjustLinkTest, ConnectReadsTheImageAtHighSpeedAndReturnsTo9600)
{
    sequence_->easyCloneRead();
    RunUntilIdle();
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(radio_.radionameS, "0100");
    // 0x34 is the low byte of address 0x1234, so this checks that data from the middle of the
    // image landed at its own address.
    EXPECT_EQ(radio_.eepImage().ReadByte(0x1234), 0x34);
    EXPECT_EQ(form_->qcl3D.lastEeAdr(), 7679);
    EXPECT_TRUE(form_->comOpen()) << "the port stays open";
    EXPECT_EQ(form_->comBaud(), 9600);

    // What went out, and at which speed.
    std::vector<std::pair<int, std::string>> wire;
    // Speed and bytes are kept as pairs, so one comparison covers the order of the frames, the
    // speed of each and the absence of extra ones.
    for (const SentFrame& f : radio_sim_->sent)
        wire.push_back({f.baud, BytesToHex(f.bytes)});
    // The speed command goes out while the link is still at 9600: command byte 01 followed by 30
    // 46, the ASCII digits of 0F. The run of 39 FE bytes is then the first thing sent at 38400,
    // ahead of the read request. The closing run of 11 FE bytes is already back at 9600.
    const std::vector<std::pair<int, std::string>> expected = {
        {9600, "FEFEEEEFE026220000FD"},
        {9600, "FEFEEEEFE8262201000130"
               "46FD"},
        {38400, BytesToHex(ByteString(39, 0xFE))},
        {38400, "FEFEEEEFE226220100FD"},
        {9600, BytesToHex(ByteString(11, 0xFE))},
    };
    EXPECT_EQ(wire, expected);
}

TEST_F(AdjustLinkTest, RepliesThatFailTheChecks)
{
    struct Case {
        const char* name;
        // An empty function stands for a radio that sends no reply at all.
        std::function<ByteString()> reply;
        // The text up to the first CR; the rest of a message is not compared here.
        std::string firstLine;
    } cases[] = {
        {"another model", [] { return E1(0x26, 0x23); }, "Cannot Clone."},
        {"byte 43 not 02", [] { return E1(0x26, 0x22, 0x01, 0x01); }, "Connected transceiver is not compatible model."},
        {"sub-model refused", [] { return E1(0x26, 0x22, 0x02); }, "Version number does not match"},
        {"sub-model refused beats the others", [] { return E1(0x26, 0x23, 0x02, 0x01); },
         "Version number does not match"},
        {"silence", {}, "No answer from transceiver."},
        {"illegal reply", [] { return RadioFrame(0xE1, Hex("2A220100")); }, "Illegal data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.messages.clear();
        radio_sim_->answerInfo = c.reply;
        // Put back before each case, so that all cases start from the same radio name whatever the
        // previous one left.
        radio_.radionameS = "0100";
        sequence_->easyCloneRead();
        RunUntilIdle();
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\r')), c.firstLine);
        EXPECT_FALSE(form_->comOpen()) << "an error closes the port";
        EXPECT_EQ(sequence_->operation(), clsCmcQcl3Sequence::Operation::kNone);
    }
}

TEST_F(AdjustLinkTest, ASilentRadioGetsOneIdentifyAndOneWait)
{
    radio_sim_->answerInfo = {};
    sequence_->easyCloneRead();
    const std::uint32_t start = fakes_.clock.TickCount();
    RunUntilIdle();
    const std::uint32_t took = fakes_.clock.TickCount() - start;
    // The lower bound proves the full answer wait; the upper one leaves room for the tick that
    // notices its end but not for a second wait.
    EXPECT_GE(took, 1200u);
    EXPECT_LE(took, 1350u);
    EXPECT_EQ(radio_sim_->sent.size(), 1u);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "No answer from transceiver.\r\n\r\nCheck the following:\r\n"
                                            "- The COM port settings.\r\n- Cloning cable connections.\r\n"
                                            "- Transceiver power is ON.");
}

TEST_F(AdjustLinkTest, ReadFailures)
{
    struct Case {
        const char* name;
        // Replaces the simulator's answer to the image read; the identify step still succeeds, so
        // the failure comes from the data phase.
        std::function<ByteString()> answer;
        const char* firstLine;
    } cases[] = {
        {"a frame lost", [] { return ImageFrames(480, 7); }, "Data counter error."},
        {"stops mid-read",
         [] {
             ByteString b = ImageFrames(40);
             // Dropping the last 20 bytes leaves the stream broken off without a proper end, so
             // the read has to run into its wait.
             b.resize(b.size() - 20);
             return b;
         },
         "No answer from transceiver."},
        {"a data frame too short", [] { return RadioFrame(0xE4, Hex("303030303130")); }, "Illegal data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.messages.clear();
        radio_sim_->answerRead = c.answer;
        sequence_->easyCloneRead();
        RunUntilIdle();
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\r')), c.firstLine);
    }
}

TEST_F(AdjustLinkTest, AdjustCommandsWithAndWithoutAnswer)
{
    sequence_->easyCloneRead();
    RunUntilIdle();
    // Drops the frames of the connect, so that index 0 below is the adjust command.
    radio_sim_->sent.clear();

    // 0x5A travels as its two ASCII digits, 35 41, behind the command byte 04.
    sequence_->easySendE8NoAnswer("04" + ByteToAsciiHex(0x5A));
    EXPECT_TRUE(sequence_->OpRunning());
    Ticks(1);
    EXPECT_FALSE(sequence_->OpRunning()) << "finished by the next task";
    ASSERT_EQ(radio_sim_->sent.size(), 1u);
    EXPECT_EQ(BytesToHex(radio_sim_->sent[0].bytes), "FEFEEEEFE826220100043541FD");

    // A converter read: answered on the first try.
    radio_sim_->answerAdjust = [](const ByteString& frame) {
        // Index 9 is the command byte: two FE, two address bytes, E8 and the four bytes 26 22 01
        // 00 come before it. Any other command gets an empty reply.
        return frame[9] == 0x03 ? RadioFrame(0xE8, Hex("2622010003"
                                                       "3830"))
                                : ByteString();
    };
    sequence_->easySendE8ReqAnswer("03" + ByteToAsciiHex(3));
    RunUntilIdle();
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(form_->qcl3D.varLastE8Answer(), Hex("2622010003"
                                                  "3830"));

    // A radio that never answers: three transmissions, then the message.
    radio_sim_->answerAdjust = {};
    radio_sim_->sent.clear();
    sequence_->easySendE8ReqAnswer("03" + ByteToAsciiHex(3));
    RunUntilIdle();
    // Unlike the identify request, which is sent once, a command that wants an answer is repeated
    // twice before the sequence gives up.
    EXPECT_EQ(radio_sim_->sent.size(), 3u);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].substr(0, 27), "No answer from transceiver.");
}

TEST_F(AdjustLinkTest, ThePortIsReleasedAfterTheHoldTime)
{
    sequence_->easyCloneRead();
    RunUntilIdle();
    ASSERT_TRUE(form_->comOpen());
    Ticks(100);
    EXPECT_TRUE(form_->comOpen()) << "no hold time: stays open";

    // The hold time is counted from the end of an operation, so a command is sent after setting
    // it.
    sequence_->set_comHoldReload(3000);
    sequence_->easySendE8NoAnswer("04" + ByteToAsciiHex(1));
    Ticks(2);
    // 58 ticks in all do not yet use up the 3000 ms; the 6 that follow do.
    Ticks(56);
    EXPECT_TRUE(form_->comOpen());
    Ticks(6);
    EXPECT_FALSE(form_->comOpen()) << "closed about 3 s after the last operation";
}

TEST_F(AdjustLinkTest, AResetBetweenTheSpeedCommandAndItsReturnLeavesNothingBehind)
{
    sequence_->easyCloneRead();
    Ticks(2); // E1 checked, speed command out, the return to the Connect not yet done
    sequence_->Reset();
    EXPECT_FALSE(sequence_->OpRunning());
    radio_sim_->sent.clear();
    radio_.radionameS = "0100";
    sequence_->easyCloneRead();
    RunUntilIdle();
    EXPECT_TRUE(host_.messages.empty());
    // Index 1 is read below, so fewer than two frames must stop the test here. State surviving the
    // reset could make the second connect skip the speed command and put another frame there.
    ASSERT_GE(radio_sim_->sent.size(), 2u);
    EXPECT_EQ(BytesToHex(radio_sim_->sent[1].bytes), "FEFEEEEFE82622010001304"
                                                     "6FD")
        << "the speed command is sent again";
}

TEST_F(AdjustLinkTest, APortThatCannotBeOpened)
{
    device().failOpen = true;
    // The number chosen here has to turn up in the message as COM2.
    sequence_->set_ComPortNo(2);
    sequence_->easyCloneRead();
    Ticks(3);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\r')), "Cannot access COM2.");
    EXPECT_FALSE(sequence_->OpRunning());
}

// The radio or its cable goes away after Connect: the device fails every write (EIO). The next
// exchange ends at the next tick with a silent radio's message, without the answer wait or a
// resend, and the port is closed; nothing is written to it again.
TEST_F(AdjustLinkTest, AFrameThePortCannotWriteEndsTheExchangeAtOnce)
{
    struct Case {
        const char* name;
        std::function<void()> request;
    } cases[] = {
        {"adjust command", [this] { sequence_->easySendE8NoAnswer("05" + ByteToAsciiHex(0xCB)); }},
        {"converter read", [this] { sequence_->easySendE8ReqAnswer("03" + ByteToAsciiHex(3)); }},
        {"Connect", [this] { sequence_->easyCloneRead(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the device gone and the port closed, so each case begins with a
        // complete connect on a working device.
        device().gone = false;
        host_.messages.clear();
        radio_.radionameS = "0100";
        sequence_->easyCloneRead();
        RunUntilIdle();
        ASSERT_TRUE(host_.messages.empty());
        ASSERT_TRUE(form_->comOpen());

        device().gone = true;
        // Counted from here, the one failed write expected below belongs to the request under
        // test.
        device().failedWrites = 0;
        c.request();
        // One tick must be enough. Even the command that expects no answer reports the failure,
        // although it normally finishes without a message.
        Ticks(1);
        EXPECT_FALSE(sequence_->OpRunning());
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\r')), "No answer from transceiver.");
        EXPECT_FALSE(form_->comOpen());
        Ticks(100);
        EXPECT_EQ(device().failedWrites, 1) << "written to again";
        EXPECT_EQ(host_.messages.size(), 1u);
    }
}

} // namespace
