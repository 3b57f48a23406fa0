/*
 * Holds written bytes back until the baud rate would have let them out, then passes them to the
 * wrapped port. No thread does this: Transmit runs inside the reads, writes and queue counts, so
 * the queue drains only while the caller keeps using the port.
 */
#include "bench/PacedSerialPort.h"

#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

bool PacedSerialPort::Open(const std::string& path, const platform::SerialSettings& settings)
{
    baud_ = settings.baud;
    queue_.clear();
    gone_ = false;
    return inner_->Open(path, settings);
}

void PacedSerialPort::Close()
{
    // Closing waits for the queued bytes to leave, unless the device refuses them, which empties
    // the queue.
    while (!queue_.empty() && inner_->IsOpen()) {
        Transmit();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    inner_->Close();
}

void PacedSerialPort::Transmit()
{
    if (queue_.empty())
        return;
    const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
    // A byte takes ten bit times, and the extra one lets the first leave at once: at 9600 baud, 10
    // ms make 9 + 1 = 10 bytes due.
    const long long due = elapsedUs * baud_ / 10 / 1000000 + 1;
    long long n = std::min<long long>(due - sent_, static_cast<long long>(queue_.size()));
    if (n <= 0)
        return;
    std::vector<std::uint8_t> bytes(queue_.begin(), queue_.begin() + n);
    if (inner_->Write(bytes.data(), static_cast<int>(n), 1000) < n) {
        gone_ = true;
        queue_.clear();
        return;
    }
    queue_.erase(queue_.begin(), queue_.begin() + n);
    sent_ += n;
}

int PacedSerialPort::Write(const std::uint8_t* bytes, int n, int)
{
    if (!inner_->IsOpen() || n <= 0 || gone_)
        return 0;
    if (queue_.empty()) { // the line was idle: its clock starts now
        start_ = Clock::now();
        sent_ = 0;
    }
    queue_.insert(queue_.end(), bytes, bytes + n);
    Transmit();
    return n;
}

int PacedSerialPort::Read(std::uint8_t* buffer, int n)
{
    Transmit();
    return inner_->Read(buffer, n);
}

int PacedSerialPort::InQueueCount()
{
    Transmit();
    return inner_->InQueueCount();
}

int PacedSerialPort::OutQueueCount()
{
    Transmit();
    return static_cast<int>(queue_.size()) + inner_->OutQueueCount();
}

std::unique_ptr<platform::SerialPort> PacedSerialPortFactory::Create()
{
    return std::make_unique<PacedSerialPort>(posix_.Create());
}
