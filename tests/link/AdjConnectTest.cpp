// The adjust utility's Connect procedure and adjust commands on a real (pseudo-terminal)
// serial port against the simulated radio, under a running event loop.
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"
#include "tests/adjust/AdjustHost.h"
#include "tests/sim/SimRadio.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace adj;

using sim::SimFault;

class AdjConnectTest : public testsupport::FakePlatformTest {
protected:
    AdjConnectTest() : FakePlatformTest({.fakeSerial = false, .manualTime = false}) {}
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(radio_.Start(&error)) << error;
        ::setenv("KLONRA_COM1", radio_.DevicePath().c_str(), 1);
        identity_.radioNameM = "2622";
        identity_.radionameS = "0100";
        host_.sequence = &sequence_;
        form_.SetHost(&host_);
        form_.EnableTimer(true);
    }
    void TearDown() override
    {
        form_.Unload();
        ::unsetenv("KLONRA_COM1");
    }
    // Runs the operation; the message shown, or "" when none.
    std::string Run()
    {
        host_.messages.clear();
        EXPECT_TRUE(testsupport::WaitUntil([this] { return !sequence_.OpRunning(); }));
        return host_.messages.empty() ? std::string() : host_.messages[0].substr(0, host_.messages[0].find('\r'));
    }
    std::string Connect()
    {
        identity_.radionameS = "0100";
        sequence_.easyCloneRead();
        return Run();
    }

    sim::SimRadio radio_;
    clsCmcRadio identity_;
    adjusttest::Host host_;
    frmCom form_;
    clsCmcQcl3Sequence sequence_{form_, identity_, host_};
};

TEST_F(AdjConnectTest, ConnectReadsTheWholeImageAtHighSpeed)
{
    ASSERT_EQ(Connect(), "");
    EXPECT_EQ(radio_.Stats().readBaud, 38400);
    EXPECT_EQ(radio_.ListenBaud(), 9600) << "both back at normal speed";
    EXPECT_EQ(form_.comBaud(), 9600);
    EXPECT_TRUE(form_.comOpen());
    const std::vector<std::uint8_t> image = radio_.Image();
    for (int a = 0; a < 7680; ++a)
        ASSERT_EQ(identity_.eepImage().ReadByte(a), image[static_cast<std::size_t>(a)]) << a;

    // An adjust command lands in the radio; a converter read comes back.
    sequence_.easySendE8NoAnswer("04" + ByteToAsciiHex(0x5A));
    EXPECT_EQ(Run(), "");
    ASSERT_TRUE(testsupport::WaitUntil([this] { return radio_.Image()[274] == 0x5A; }));
    sequence_.easySendE8ReqAnswer("03" + ByteToAsciiHex(3));
    EXPECT_EQ(Run(), "");
    const ByteString answer = form_.qcl3D.varLastE8Answer();
    ASSERT_EQ(answer.size(), 7u);
    EXPECT_EQ(HexBytesToInt(ByteString(answer.begin() + 5, answer.end())), 173);
}

TEST_F(AdjConnectTest, EachFaultGivesItsMessage)
{
    struct Case {
        SimFault fault;
        const char* message;
    } cases[] = {
        {SimFault::Silence, "No answer from transceiver."},
        {SimFault::WrongModel, "Cannot Clone."},
        {SimFault::BadInfo, "Connected transceiver is not compatible model."},
        {SimFault::NewSubModel, "Version number does not match"},
        {SimFault::BadInfoLength, "Illegal data."},
        {SimFault::BadE4, "Illegal data."},
        {SimFault::WrongCount, "Data counter error."},
        {SimFault::StallRead, "No answer from transceiver."},
        {SimFault::Echo, ""},
        {SimFault::Chatter, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::FaultName(c.fault)));
        radio_.ClearFaults();
        radio_.SetFault(c.fault);
        EXPECT_EQ(Connect(), c.message);
    }
}

TEST_F(AdjConnectTest, ConverterReadsAreResent)
{
    ASSERT_EQ(Connect(), "");
    radio_.SetFault(SimFault::DropReads); // the first two reads go unanswered
    sequence_.easySendE8ReqAnswer("03" + ByteToAsciiHex(3));
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(radio_.Stats().converterReads, 1);

    radio_.ClearFaults();
    radio_.SetFault(SimFault::ShortAnswer);
    sequence_.easySendE8ReqAnswer("03" + ByteToAsciiHex(3));
    EXPECT_EQ(Run(), "") << "a short answer still names its command: taken";
}

// The radio goes away after Connect (its line is closed: the port answers writes with EIO).
// The next adjust command cannot be written: it ends as a silent radio's would, with its one
// message, and the port is closed. Once the radio is back, Connect works again.
TEST_F(AdjConnectTest, ARadioGoneAfterConnectEndsTheNextCommandWithTheSilentRadiosMessage)
{
    ASSERT_EQ(Connect(), "");
    ASSERT_TRUE(form_.comOpen());
    radio_.Stop();
    sequence_.easySendE8NoAnswer("05" + ByteToAsciiHex(0xCB));
    EXPECT_EQ(Run(), "No answer from transceiver.");
    EXPECT_EQ(host_.messages.size(), 1u);
    EXPECT_FALSE(form_.comOpen());
    EXPECT_FALSE(form_.MsCom.Gone()) << "cleared with the close";

    sim::SimRadio back;
    std::string error;
    ASSERT_TRUE(back.Start(&error)) << error;
    ::setenv("KLONRA_COM1", back.DevicePath().c_str(), 1);
    EXPECT_EQ(Connect(), "");
    sequence_.easySendE8NoAnswer("05" + ByteToAsciiHex(0xCB));
    EXPECT_EQ(Run(), "");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return back.Image()[79] == 0xCB; }));
    form_.Unload(); // before its radio goes
}

} // namespace
