#pragma once
#include "platform/SerialPort.h"

#include <chrono>
#include <deque>
#include <memory>

// A serial port whose output leaves at the line speed, as from a real UART: written bytes wait
// in the transmit queue (and count in OutQueueCount) until their bit times have passed.
// A pseudo-terminal takes bytes at once and reports an empty output queue, so without this
// a clone write would seem to finish long before its bytes could have crossed the cable.
// Once the device has refused bytes (it is gone), writes fail and nothing is left to send, as
// on a UART whose adapter was pulled.
class PacedSerialPort final : public platform::SerialPort {
public:
    explicit PacedSerialPort(std::unique_ptr<platform::SerialPort> inner) : inner_(std::move(inner)) {}

    bool Open(const std::string& path, const platform::SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return inner_->IsOpen(); }
    int Read(std::uint8_t* buffer, int n) override;
    int Write(const std::uint8_t* bytes, int n, int timeoutMs) override;
    bool HungUp() override { return inner_->HungUp(); }
    int InQueueCount() override;
    int OutQueueCount() override;
    std::string ErrorString() const override { return inner_->ErrorString(); }

private:
    // Hands the bytes whose time has come to the device.
    void Transmit();

    std::unique_ptr<platform::SerialPort> inner_;
    int baud_ = 9600;
    std::deque<std::uint8_t> queue_;
    std::chrono::steady_clock::time_point start_;
    long long sent_ = 0; // bytes handed on since start_
    bool gone_ = false;  // the device refused bytes
};

class PacedSerialPortFactory final : public platform::SerialPortFactory {
public:
    std::unique_ptr<platform::SerialPort> Create() override;

private:
    platform::PosixSerialPortFactory posix_;
};
