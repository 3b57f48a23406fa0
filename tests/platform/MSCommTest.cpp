#include "platform/MSComm.h"

#include "tests/support/FakePlatformTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::MSComm;

class MSCommTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        comm_ = std::make_unique<MSComm>();
        comm_->CommPort = 2;
        comm_->OnComm = [this] { events_.push_back(comm_->CommEvent()); };
    }
    void TearDown() override { comm_.reset(); }
    platform::FakeSerialDevice& Device() { return fakes_.device(); }

    std::unique_ptr<MSComm> comm_;
    std::vector<int> events_;
};

TEST_F(MSCommTest, OpensWithItsSettings)
{
    comm_->Settings = "38400,N,8,1";
    comm_->DTREnable = true;
    ASSERT_TRUE(comm_->SetPortOpen(true));
    EXPECT_TRUE(comm_->PortOpen());
    ASSERT_EQ(Device().opens.size(), 1u);
    EXPECT_EQ(Device().opens[0].path, "/dev/fake2");
    EXPECT_EQ(Device().opens[0].settings.baud, 38400);
    EXPECT_TRUE(Device().opens[0].settings.dtr);
    EXPECT_TRUE(comm_->SetPortOpen(false));
    EXPECT_FALSE(comm_->PortOpen());

    Device().failOpen = true;
    EXPECT_FALSE(comm_->SetPortOpen(true));
    EXPECT_FALSE(comm_->PortOpen());
    EXPECT_EQ(comm_->ErrorString(), Device().error) << "the port's reason, to show";
    Device().failOpen = false;
    EXPECT_TRUE(comm_->SetPortOpen(true));
    EXPECT_EQ(comm_->ErrorString(), "") << "not an earlier failure's";
}

TEST_F(MSCommTest, ReceiveEventsAtTheThresholdAndOverflow)
{
    comm_->RThreshold = 4;
    comm_->InBufferSize = 10;
    ASSERT_TRUE(comm_->SetPortOpen(true));
    Device().Feed({1, 2, 3});
    fakes_.timers.FireAll();
    EXPECT_TRUE(events_.empty()) << "below the threshold";
    EXPECT_EQ(comm_->InBufferCount(), 3);
    Device().Feed({4});
    fakes_.timers.FireAll();
    EXPECT_EQ(events_, (std::vector<int>{MSComm::comEvReceive}));
    EXPECT_EQ(comm_->Input(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(comm_->InBufferCount(), 0);

    Device().Feed(std::vector<std::uint8_t>(11, 7));
    fakes_.timers.FireAll();
    EXPECT_EQ(events_.back(), MSComm::comEventRxOver);
}

TEST_F(MSCommTest, DiscardingDropsOnlyWhatHasNotGoneToTheDevice)
{
    ASSERT_TRUE(comm_->SetPortOpen(true));
    Device().acceptLimit = 5; // the device takes 5 bytes now, the rest waits with us
    comm_->Output({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Device().written, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(comm_->OutBufferCount(), 3);
    comm_->DiscardOutput();
    EXPECT_EQ(comm_->OutBufferCount(), 0);
    Device().acceptLimit = -1;
    fakes_.timers.FireAll();
    EXPECT_EQ(Device().written.size(), 5u) << "what the device took is sent; the rest is gone";

    comm_->Output({9, 10});
    EXPECT_EQ(Device().written.back(), 10);
}

// A device with no room yet takes nothing: that is not a gone one. What it did not take waits
// and goes once it has room, and later output follows.
TEST_F(MSCommTest, ADeviceThatTakesNothingForAWhileIsNotGone)
{
    ASSERT_TRUE(comm_->SetPortOpen(true));
    Device().acceptLimit = 0;
    comm_->Output({1, 2, 3});
    for (int i = 0; i < 20; ++i)
        fakes_.timers.FireAll();
    comm_->Output({4});
    EXPECT_FALSE(comm_->Gone());
    EXPECT_EQ(comm_->OutBufferCount(), 4);
    EXPECT_TRUE(Device().written.empty());

    Device().acceptLimit = -1;
    fakes_.timers.FireAll();
    EXPECT_EQ(Device().written, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(comm_->OutBufferCount(), 0);
    comm_->Output({5});
    EXPECT_EQ(Device().written.back(), 5);
    EXPECT_FALSE(comm_->Gone());
}

// A line that hangs up is gone at the watch's next look, with nothing written: what came before
// the hang-up is still read, and nothing is written to it any more.
TEST_F(MSCommTest, ALineThatHangsUpIsGoneAtTheNextWatch)
{
    ASSERT_TRUE(comm_->SetPortOpen(true));
    for (int i = 0; i < 20; ++i)
        fakes_.timers.FireAll();
    EXPECT_FALSE(comm_->Gone()) << "a quiet line is still there";

    Device().Feed({7, 8});
    Device().hungUp = true;
    fakes_.timers.FireAll();
    EXPECT_TRUE(comm_->Gone());
    EXPECT_EQ(comm_->Input(), (std::vector<std::uint8_t>{7, 8}));
    comm_->Output({1});
    EXPECT_TRUE(Device().written.empty());

    EXPECT_TRUE(comm_->SetPortOpen(false));
    EXPECT_FALSE(comm_->Gone());
}

// A device that fails a write is gone: it is not written to again (no retry every few
// milliseconds), what it did not take still counts as not sent, and the port says so until it
// is closed.
TEST_F(MSCommTest, ADeviceThatFailsAWriteIsNotWrittenToAgain)
{
    ASSERT_TRUE(comm_->SetPortOpen(true));
    comm_->Output({1, 2});
    EXPECT_FALSE(comm_->Gone());
    Device().gone = true;
    comm_->Output({3, 4, 5});
    EXPECT_TRUE(comm_->Gone());
    EXPECT_EQ(Device().failedWrites, 1);
    for (int i = 0; i < 100; ++i)
        fakes_.timers.FireAll();
    comm_->Output({6});
    EXPECT_EQ(Device().failedWrites, 1) << "tried again";
    EXPECT_EQ(comm_->OutBufferCount(), 4);
    EXPECT_EQ(Device().written, (std::vector<std::uint8_t>{1, 2}));

    EXPECT_TRUE(comm_->SetPortOpen(false));
    EXPECT_FALSE(comm_->Gone());
    Device().gone = false;
    ASSERT_TRUE(comm_->SetPortOpen(true));
    comm_->Output({7});
    EXPECT_FALSE(comm_->Gone());
    EXPECT_EQ(Device().written.back(), 7);
}

} // namespace
