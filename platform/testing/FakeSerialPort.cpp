/*
 * Serial ports for tests that keep nearly all their state in a device record shared with the test.
 * A port adds only its own open flag; while that is false, reads, writes and closes leave the
 * record alone. Since a factory's ports share one record, a second port cannot open until the
 * first has closed.
 */
#include "platform/testing/FakeSerialPort.h"

#include <algorithm>

namespace platform {
namespace {

class FakeSerialPort final : public SerialPort {
public:
    explicit FakeSerialPort(std::shared_ptr<FakeSerialDevice> device) : device_(std::move(device)) {}
    ~FakeSerialPort() override { Close(); }

    bool Open(const std::string& path, const SerialSettings& settings) override
    {
        if (open_)
            return false;
        // Recorded before the checks below, so a refused attempt shows up in opens too.
        device_->opens.push_back({path, settings});
        if (device_->failOpen || device_->open)
            return false;
        open_ = device_->open = true;
        // Bytes fed before the open are lost, so a test feeds after it; written and outQueue carry
        // over.
        device_->input.clear();
        return true;
    }
    void Close() override
    {
        // A port whose Open was refused returns here, so destroying it does not free the device
        // under the port that holds it.
        if (!open_)
            return;
        open_ = device_->open = false;
        ++device_->closes;
    }
    bool IsOpen() const override { return open_; }
    int Read(std::uint8_t* buffer, int n) override
    {
        if (!open_)
            return 0;
        int got = 0;
        while (got < n && !device_->input.empty()) {
            buffer[got++] = device_->input.front();
            device_->input.pop_front();
        }
        return got;
    }
    int Write(const std::uint8_t* bytes, int n, int) override
    {
        if (!open_ || n <= 0)
            return 0;
        if (device_->gone) {
            ++device_->failedWrites;
            return -1;
        }
        // With acceptLimit 4 and n 10, 4 bytes are taken and the caller sees a short write.
        const int taken = device_->acceptLimit < 0 ? n : std::min(n, device_->acceptLimit);
        device_->written.insert(device_->written.end(), bytes, bytes + taken);
        device_->writeSizes.push_back(taken);
        if (!device_->autoDrain)
            device_->outQueue += taken;
        // Called last, so the handler finds this write already in written and outQueue.
        if (device_->onWrite)
            device_->onWrite(bytes, taken);
        return taken;
    }
    bool HungUp() override { return open_ && device_->hungUp; }
    int InQueueCount() override { return open_ ? static_cast<int>(device_->input.size()) : 0; }
    int OutQueueCount() override { return open_ ? device_->outQueue : 0; }
    std::string ErrorString() const override { return device_->error; }

private:
    std::shared_ptr<FakeSerialDevice> device_;
    bool open_ = false;
};

} // namespace

std::unique_ptr<SerialPort> FakeSerialPortFactory::Create()
{
    return std::make_unique<FakeSerialPort>(device);
}

} // namespace platform
