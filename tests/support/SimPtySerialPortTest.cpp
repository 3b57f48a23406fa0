// The tests' real serial port against a simulated device whose thread the machine starves.
#include "tests/support/SimPtySerialPort.h"

#include "tests/sim/SimDevice.h"
#include "tests/sim/SimPty.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Listener final : public sim::SimDevice {
public:
    int LineBaud() const override { return 9600; }
    void OnByte(std::uint8_t byte, sim::SimLink& /*link*/) override
    {
        std::lock_guard lock(mutex_);
        heard_.push_back(byte);
    }
    std::vector<std::uint8_t> Heard()
    {
        std::lock_guard lock(mutex_);
        return heard_;
    }

private:
    std::mutex mutex_;
    std::vector<std::uint8_t> heard_;
};

// The clone drivers write a speed command and reopen the port at the new speed at once; the
// device must hear the command at the speed it left at, however late its thread reads it.
TEST(SimPtySerialPortTest, BytesWrittenBeforeAReopenAreHeardAtTheSpeedTheyWereWrittenAt)
{
    Listener device;
    sim::SimPty pty(device, {.emulateSpeed = true});
    std::string error;
    ASSERT_TRUE(pty.Start(error)) << error;
    testsupport::SimPtySerialPortFactory ports;
    std::unique_ptr<platform::SerialPort> slow = ports.Create();
    ASSERT_TRUE(slow->Open(pty.DevicePath(), {.baud = 9600})) << slow->ErrorString();

    pty.Hold(true);
    const std::uint8_t command = 0x0F;
    ASSERT_EQ(slow->Write(&command, 1, 1000), 1);
    std::unique_ptr<platform::SerialPort> fast = ports.Create();
    std::atomic<bool> reopened{false};
    std::thread program([&] {
        slow->Close();
        fast->Open(pty.DevicePath(), {.baud = 38400});
        reopened = true;
    });
    // The device's thread gets its turn once the program waits for it, or, were the program not
    // to wait, once it has reopened at the new speed.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pty.Waiters() > 0 || reopened.load(); }));
    pty.Hold(false);
    program.join();
    EXPECT_TRUE(fast->IsOpen()) << fast->ErrorString();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pty.TakenBytes() >= 1; }));
    EXPECT_EQ(device.Heard(), std::vector<std::uint8_t>{command});
    EXPECT_EQ(pty.DroppedBytes(), 0U);
}

} // namespace
