/*
 * Moves bytes between the caller and one serial port, queuing the outgoing ones. Opening turns the
 * settings text into line parameters and creates the port object, which a failed open or Close
 * destroys again. Written bytes gather in a send queue; the pump hands them to the device in
 * chunks, keeping its own task running while bytes remain and stopping it once the queue is empty
 * or a write falls short. Reads bypass the queue and go straight to the port.
 */
#include "core/cmcComm.h"

#include "core/TextRoutines.h"
#include "platform/ComPortPath.h"

#include <algorithm>
#include <charconv>

namespace klonra {

namespace {

constexpr int kPumpRetryMs = 10;
constexpr int kWriteTimeoutConstantMs = 3000;

// A missing field gives 0. So does text with no leading number or one too large for an int, since
// from_chars then leaves the value untouched.
int Decimal(const std::optional<std::string>& field)
{
    if (!field)
        return 0;
    const std::string_view text = SkipBlanks(*field);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

cmcComm::cmcComm()
{
    pump_.SetCallback([this](void*, cmcTask*) { Pump(); }, nullptr);
}

cmcComm::~cmcComm()
{
    Close();
}

std::optional<std::string> cmcComm::SettingField(std::string_view text, char separator, int n)
{
    return SplitField(text, separator, n);
}

// Field 1, the parity letter, is skipped. In "9600,N,9,1" the 9 is clamped to 8 data bits, while a
// data-bits field that is not a number reads as 0 and becomes 4.
void cmcComm::ParseSettings(std::string_view settings)
{
    baud_ = Decimal(SettingField(settings, ',', 0));
    const std::optional<std::string> dataBits = SettingField(settings, ',', 2);
    byteSize_ = dataBits ? std::clamp(Decimal(dataBits), 4, 8) : 8;
    const std::optional<std::string> stop = SettingField(settings, ',', 3);
    if (stop == "1.5")
        stopBits_ = platform::SerialSettings::StopBits::OneAndHalf;
    else if (stop == "2")
        stopBits_ = platform::SerialSettings::StopBits::Two;
    else
        stopBits_ = platform::SerialSettings::StopBits::One;
}

bool cmcComm::Open(int port, std::string_view settings)
{
    if (IsOpen())
        return false;
    portNumber_ = port;
    writeError_ = false;
    error_.clear();
    ParseSettings(settings);
    if (baud_ <= 0) {
        // No line speed: nothing sensible to open with.
        error_ = platform::ComPortPath(port) + ": no line speed";
        return false;
    }

    port_ = platform::SerialPorts().Create();
    platform::SerialSettings line;
    line.baud = baud_;
    line.dataBits = byteSize_;
    line.stopBits = stopBits_;
    if (!port_->Open(platform::ComPortPath(port), line)) {
        // The reason must be fetched before the reset, which destroys the port object that reports
        // it.
        error_ = port_->ErrorString();
        port_.reset();
        return false;
    }
    return true;
}

void cmcComm::Close()
{
    pump_.SetInterval(-1);
    if (port_) {
        port_->Close();
        port_.reset();
    }
    sendQueue_.Clear();
    writeError_ = false;
}

void cmcComm::Write(const void* bytes, int n)
{
    if (!IsOpen())
        return;
    pump_.SetInterval(-1);
    sendQueue_.AppendBytes(bytes, n);
    pump_.SetInterval(0);
    Pump();
}

int cmcComm::Read(void* buffer, int n)
{
    if (!IsOpen())
        return 0;
    return port_->Read(static_cast<std::uint8_t*>(buffer), n);
}

int cmcComm::InQueueCount()
{
    return IsOpen() ? port_->InQueueCount() : 0;
}

int cmcComm::OutQueueCount()
{
    return IsOpen() ? port_->OutQueueCount() : 0;
}

int cmcComm::PendingOutCount()
{
    return OutQueueCount() + sendQueue_.Length();
}

void cmcComm::Pump()
{
    if (!IsOpen()) {
        pump_.SetInterval(-1);
        return;
    }
    const int n = std::min(kOutQueueSize, sendQueue_.Length());
    if (n == 0) {
        pump_.SetInterval(-1);
        return;
    }
    if (port_->OutQueueCount() != 0) {
        pump_.SetInterval(kPumpRetryMs);
        return;
    }
    // At 9600 baud the multiplier is 100000 / 9600 = 10, so a full chunk of 1024 bytes is allowed
    // 3000 + 10240 = 13240 ms.
    const int timeout = kWriteTimeoutConstantMs + n * WriteMultiplier();
    const int written = port_->Write(sendQueue_.Data(), n, timeout);
    if (written < n) {
        writeError_ = true;
        error_ = port_->ErrorString();
        pump_.SetInterval(-1);
        return;
    }
    // With 2500 bytes queued, successive passes send 1024, 1024 and 452. The rest moves to the
    // front each time because a write starts at the first queued byte.
    if (sendQueue_.Length() > n) {
        sendQueue_.AssignBytes(sendQueue_.Data() + n, sendQueue_.Length() - n);
        pump_.SetInterval(kPumpRetryMs);
    } else {
        sendQueue_.Clear();
        pump_.SetInterval(-1);
    }
}

} // namespace klonra
