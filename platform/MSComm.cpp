/*
 * Runs a serial port through two byte queues serviced by one timer. Output appends to out_, and
 * Flush hands the port what it will take; on each tick Poll retries the rest, moves received bytes
 * into in_ and raises events, after which the owner collects the bytes with Input. Once gone_ is
 * set, Flush writes nothing until the port is closed. Handlers run inside Poll and may close the
 * port or destroy the object, so Poll touches no member after a handler without checking first.
 */
#include "platform/MSComm.h"

#include "platform/ComPortPath.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr int kWatchMs = 5;

// "baud,parity,data,stop": the cables run without parity.
SerialSettings ParseSettings(const std::string& text)
{
    SerialSettings settings;
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "9600x"; it gives the fallback, not 9600.
    auto number = [](const std::string& field, int fallback) {
        int value = fallback;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        return error == std::errc() && end == field.data() + field.size() ? value : fallback;
    };
    // Even an empty text yields one field, so fields[0] exists; a baud that does not parse becomes
    // 0.
    settings.baud = number(fields[0], 0);
    if (fields.size() > 2)
        settings.dataBits = number(fields[2], 8);
    if (fields.size() > 3)
        settings.stopBits = fields[3] == "2"     ? SerialSettings::StopBits::Two
                            : fields[3] == "1.5" ? SerialSettings::StopBits::OneAndHalf
                                                 : SerialSettings::StopBits::One;
    return settings;
}

} // namespace

MSComm::MSComm() : watch_(Timers().Create())
{
    watch_->SetHandler([this] { Poll(); });
}

MSComm::~MSComm()
{
    *alive_ = false;
    watch_->Stop();
    if (port_)
        port_->Close();
}

bool MSComm::PortOpen() const
{
    return port_ && port_->IsOpen();
}

bool MSComm::SetPortOpen(bool open)
{
    if (open == PortOpen())
        return true;
    if (!open) {
        watch_->Stop();
        // Let what we still hold go to the device, then the port's own bounded drain.
        Flush();
        port_->Close();
        port_.reset();
        in_.clear();
        out_.clear();
        gone_ = false;
        return true;
    }
    error_.clear();
    // The public settings are read only at this point, so changing them while the port is open has
    // no effect until it is reopened.
    SerialSettings settings = ParseSettings(Settings);
    settings.dtr = DTREnable;
    settings.rts = RTSEnable;
    port_ = SerialPorts().Create();
    if (!port_->Open(ComPortPath(CommPort), settings)) {
        // Must be fetched before the reset, which destroys the port object that knows the reason.
        error_ = port_->ErrorString();
        port_.reset();
        return false;
    }
    in_.clear();
    out_.clear();
    gone_ = false;
    watch_->Start(kWatchMs);
    return true;
}

int MSComm::InBufferCount()
{
    return static_cast<int>(in_.size());
}

int MSComm::OutBufferCount()
{
    return static_cast<int>(out_.size()) + (PortOpen() ? port_->OutQueueCount() : 0);
}

void MSComm::ClearInput()
{
    in_.clear();
}

void MSComm::DiscardOutput()
{
    out_.clear();
}

std::vector<std::uint8_t> MSComm::Input()
{
    // With InputLen 16 and 10 bytes waiting, n is 10; a negative InputLen takes everything, as 0
    // does.
    const std::size_t n = InputLen > 0 ? std::min(in_.size(), static_cast<std::size_t>(InputLen)) : in_.size();
    std::vector<std::uint8_t> bytes(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(n));
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(n));
    return bytes;
}

void MSComm::Output(const std::vector<std::uint8_t>& bytes)
{
    if (!PortOpen())
        return;
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    Flush();
}

void MSComm::Flush()
{
    // A gone device would only fail again, every few milliseconds. What it did not take stays
    // counted as not sent.
    if (!PortOpen() || out_.empty() || gone_)
        return;
    // Write needs contiguous memory, which a deque does not offer.
    const std::vector<std::uint8_t> chunk(out_.begin(), out_.end());
    const int written = port_->Write(chunk.data(), static_cast<int>(chunk.size()), 0);
    if (written < 0) {
        gone_ = true;
        return;
    }
    // A short count is normal: of 100 bytes with 60 taken, 40 stay at the front for the next tick.
    out_.erase(out_.begin(), out_.begin() + written);
}

void MSComm::Raise(int event)
{
    commEvent_ = event;
    if (OnComm)
        OnComm();
}

void MSComm::Poll()
{
    if (!PortOpen())
        return;
    // Shares the flag itself, so it can still be read after a handler has destroyed this object.
    const std::shared_ptr<bool> alive = alive_;
    Flush();
    std::uint8_t chunk[256];
    bool received = false;
    for (int got = port_->Read(chunk, sizeof chunk); got > 0; got = port_ ? port_->Read(chunk, sizeof chunk) : 0) {
        if (static_cast<int>(in_.size()) + got > InBufferSize) {
            Raise(comEventRxOver);
            return; // the handler usually closes the port
        }
        in_.insert(in_.end(), chunk, chunk + got);
        received = true;
    }
    // Raised at most once a tick, after all chunks are stored, and only on ticks that brought new
    // bytes.
    if (received && RThreshold > 0 && static_cast<int>(in_.size()) >= RThreshold && *alive)
        Raise(comEvReceive);
    // After the bytes that came before it, which are still good.
    if (*alive && port_ && port_->HungUp())
        gone_ = true;
}

} // namespace platform
