#pragma once
#include "platform/SerialPort.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

// A real serial port for tests that run a program against a simulated device on a
// pseudo-terminal. On a cable, bytes leave at the speed in force when they were written; a
// pseudo-terminal has no such notion: the device judges the speed when its thread gets round
// to reading, and the port reports an empty output queue all along. So before it closes (the
// only way the programs change the line speed) this port waits until the device has taken
// every byte written through it. Ports on anything but a running simulated device pass
// straight through.
class SimPtySerialPort final : public platform::SerialPort {
public:
    SimPtySerialPort();
    ~SimPtySerialPort() override;
    SimPtySerialPort(const SimPtySerialPort&) = delete;
    SimPtySerialPort& operator=(const SimPtySerialPort&) = delete;

    bool Open(const std::string& path, const platform::SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return inner_->IsOpen(); }
    int Read(std::uint8_t* buffer, int n) override { return inner_->Read(buffer, n); }
    int Write(const std::uint8_t* bytes, int n, int timeoutMs) override;
    bool HungUp() override { return inner_->HungUp(); }
    int InQueueCount() override { return inner_->InQueueCount(); }
    int OutQueueCount() override { return inner_->OutQueueCount(); }
    std::string ErrorString() const override { return inner_->ErrorString(); }

private:
    std::unique_ptr<platform::SerialPort> inner_;
    std::string path_;
    std::optional<std::uint64_t> takenAtOpen_; // none: not a simulated device's port
    std::uint64_t written_ = 0;
};

// Installed by FakePlatform when serial ports stay real.
class SimPtySerialPortFactory final : public platform::SerialPortFactory {
public:
    std::unique_ptr<platform::SerialPort> Create() override;
};

} // namespace testsupport
