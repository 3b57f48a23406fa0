/*
 * Wraps a real port and counts what goes through it. Open() notes how many bytes the simulated
 * device had already taken, Write() adds its own, and Close() waits for the sum before it lets the
 * real port go.
 */
#include "tests/support/SimPtySerialPort.h"

#include "tests/sim/SimPty.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace testsupport {

SimPtySerialPort::SimPtySerialPort() : inner_(platform::PosixSerialPortFactory().Create()) {}

SimPtySerialPort::~SimPtySerialPort()
{
    Close();
}

bool SimPtySerialPort::Open(const std::string& path, const platform::SerialSettings& settings)
{
    if (!inner_->Open(path, settings))
        return false;
    path_ = path;
    // The port before this one waited for its bytes, so all taken so far came before ours.
    takenAtOpen_ = sim::SimPty::TakenFrom(path);
    written_ = 0;
    return true;
}

void SimPtySerialPort::Close()
{
    if (!inner_->IsOpen())
        return;
    if (takenAtOpen_) {
        // With 10 bytes taken at open and 3 written since, the close waits until the device's
        // total is 13.
        const std::uint64_t count = *takenAtOpen_ + written_;
        if (!sim::SimPty::WaitUntilTaken(path_, count, std::chrono::milliseconds(kWaitLimitMs)))
            ADD_FAILURE() << path_ << ": the simulated device did not take the " << written_
                          << " bytes written before the close";
    }
    takenAtOpen_.reset();
    inner_->Close();
}

int SimPtySerialPort::Write(const std::uint8_t* bytes, int n, int timeoutMs)
{
    const int wrote = inner_->Write(bytes, n, timeoutMs);
    // Only accepted bytes count; a negative result would wrap the unsigned total.
    if (wrote > 0)
        written_ += static_cast<std::uint64_t>(wrote);
    return wrote;
}

std::unique_ptr<platform::SerialPort> SimPtySerialPortFactory::Create()
{
    return std::make_unique<SimPtySerialPort>();
}

} // namespace testsupport
