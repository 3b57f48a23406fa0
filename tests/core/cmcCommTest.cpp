/*
 * Checks the serial port wrapper against a fake device: how it reads a settings text, refuses bad
 * or repeated opens, and sends queued bytes. Write puts bytes in a queue and starts a timer-driven
 * pump, which hands the device a further run only once the device's own queue is empty. The tests
 * therefore alternate between draining the device and firing the timers. A short write stops the
 * pump and leaves an error that lasts until Close.
 */
#include "core/cmcComm.h"

#include "tests/support/FakePlatformTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace klonra;

namespace {

using StopBits = platform::SerialSettings::StopBits;

class cmcCommTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override { comm_ = std::make_unique<cmcComm>(); }
    void TearDown() override { comm_.reset(); }
    platform::FakeSerialDevice& Device() { return fakes_.device(); }

    std::unique_ptr<cmcComm> comm_;
};

TEST_F(cmcCommTest, SettingsTexts)
{
    struct Case {
        const char* settings;
        int baud;
        int dataBits;
        StopBits stop;
        // The expected values equal 100000 divided by the speed, cut to a whole number: 2400 gives
        // 41.67 and so 41.
        int multiplier;
    } cases[] = {
        {"38400,N,8,1", 38400, 8, StopBits::One, 2}, {"9600,n,8,1", 9600, 8, StopBits::One, 10},
        {"9600,N,9,2", 9600, 8, StopBits::Two, 10},  {"9600,N,3,1.5", 9600, 4, StopBits::OneAndHalf, 10},
        {"19200", 19200, 8, StopBits::One, 5},       {"2400,N,7,x", 2400, 7, StopBits::One, 41},
    };
    // Data bits outside the range are pulled to its ends, 9 to 8 and 3 to 4. Missing fields give 8
    // data bits and one stop bit, and an unreadable stop field also gives one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(comm_->Open(2, c.settings));
        EXPECT_EQ(comm_->Baud(), c.baud);
        EXPECT_EQ(comm_->ByteSize(), c.dataBits);
        EXPECT_EQ(comm_->StopBits(), c.stop);
        EXPECT_EQ(comm_->WriteMultiplier(), c.multiplier);
        const auto& open = Device().opens.back();
        EXPECT_EQ(open.path, "/dev/fake2");
        EXPECT_EQ(open.settings.baud, c.baud);
        EXPECT_EQ(open.settings.dataBits, c.dataBits);
        // Needed before the next case, since an open port refuses another Open.
        comm_->Close();
    }
    for (const char* noSpeed : {"0,N,8,1", "fast,N,8,1", ""}) {
        SCOPED_TRACE(noSpeed);
        EXPECT_FALSE(comm_->Open(2, noSpeed)) << "a line speed of 0 is refused, never divided by";
        EXPECT_FALSE(comm_->IsOpen());
        EXPECT_EQ(comm_->ErrorString(), "/dev/fake2: no line speed");
    }
    EXPECT_EQ(cmcComm::SettingField("9600,N,8,1", ',', 3), "1");
    // Fields count from 0, so index 3 is the last of four. A field past the end gives no value,
    // which differs from an empty text.
    EXPECT_EQ(cmcComm::SettingField("9600,N,8,1", ',', 4), std::nullopt);
}

TEST_F(cmcCommTest, OpeningTwiceAndClosedPorts)
{
    std::uint8_t buffer[8];
    EXPECT_EQ(comm_->Read(buffer, 8), 0);
    comm_->Write("ab", 2);
    EXPECT_TRUE(Device().written.empty());

    ASSERT_TRUE(comm_->Open(2, "9600,N,8,1"));
    EXPECT_FALSE(comm_->Open(2, "38400,N,8,1"));
    EXPECT_TRUE(comm_->IsOpen());
    EXPECT_EQ(comm_->Baud(), 9600);

    Device().Feed({1, 2, 3});
    EXPECT_EQ(comm_->InQueueCount(), 3);
    EXPECT_EQ(comm_->Read(buffer, 2), 2);
    // Read returns what is there and does not wait to fill the buffer: of three bytes, two went
    // before and one is left.
    EXPECT_EQ(comm_->Read(buffer, 8), 1);

    Device().failOpen = true;
    // A second object is used so that the refusal comes from the device and not from a port
    // already open.
    cmcComm other;
    EXPECT_FALSE(other.Open(2, "9600,N,8,1"));
}

TEST_F(cmcCommTest, PumpWritesOnlyIntoAnEmptyDeviceQueue)
{
    Device().autoDrain = false;
    ASSERT_TRUE(comm_->Open(2, "9600,N,8,1"));
    std::vector<std::uint8_t> bytes(3000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    // The 3000 bytes go out as 1024, 1024 and 952. Bytes handed to the device still count as
    // pending at first, so the count stays at 3000 after the first run.
    comm_->Write(bytes.data(), 3000);
    EXPECT_EQ(Device().writeSizes, (std::vector<int>{1024})) << "the first run goes at once";
    EXPECT_EQ(comm_->PendingOutCount(), 3000);

    fakes_.timers.FireAll();
    EXPECT_EQ(Device().writeSizes.size(), 1u) << "the device queue is not empty yet";
    Device().DrainOutput();
    fakes_.timers.FireAll();
    EXPECT_EQ(Device().writeSizes, (std::vector<int>{1024, 1024}));
    Device().DrainOutput();
    fakes_.timers.FireAll();
    EXPECT_EQ(Device().writeSizes, (std::vector<int>{1024, 1024, 952}));
    Device().DrainOutput();
    fakes_.timers.FireAll();
    EXPECT_EQ(Device().writeSizes.size(), 3u);
    EXPECT_EQ(Device().written, bytes);
    EXPECT_EQ(comm_->PendingOutCount(), 0);
    EXPECT_EQ(fakes_.timers.ActiveCount(), 0) << "the pump stops when the queue is done";
    EXPECT_FALSE(comm_->WriteFailed());
}

TEST_F(cmcCommTest, AShortWriteSetsTheErrorUntilClose)
{
    ASSERT_TRUE(comm_->Open(2, "9600,N,8,1"));
    // The device takes 10 of the 100 bytes, which the wrapper treats as a failure and not as a
    // reason to send the rest later.
    Device().acceptLimit = 10;
    comm_->Write(std::vector<std::uint8_t>(100).data(), 100);
    EXPECT_TRUE(comm_->WriteFailed());
    EXPECT_EQ(comm_->ErrorString(), fakes_.ports.Create()->ErrorString());
    EXPECT_EQ(fakes_.timers.ActiveCount(), 0);
    // Close clears both the error and the unsent bytes, so the next Open starts with an empty
    // queue.
    comm_->Close();
    EXPECT_FALSE(comm_->WriteFailed());
    EXPECT_EQ(comm_->PendingOutCount(), 0);
    ASSERT_TRUE(comm_->Open(3, "9600,N,8,1"));
    EXPECT_EQ(comm_->ErrorString(), "") << "no stale reason after a good open";
}

} // namespace
