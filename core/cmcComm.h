#pragma once
#include "core/cmcBuff.h"
#include "core/cmcTask.h"
#include "platform/SerialPort.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace klonra {

// The serial port of the clone link: opened by COM number with a settings text
// ("9600,N,8,1"), read without ever blocking, and written through a send queue that a pump
// task feeds to the device, at most 1024 bytes at a time and only into an empty device
// output queue, so the GUI thread never waits on the line.
class cmcComm {
public:
    static constexpr int kInQueueSize = 32000;
    static constexpr int kOutQueueSize = 1024;

    cmcComm();
    ~cmcComm();
    cmcComm(const cmcComm&) = delete;
    cmcComm& operator=(const cmcComm&) = delete;

    // Opens COM port and configures it from the settings text: baud rate, parity letter (the
    // port always runs without parity), data bits (clamped to 4..8) and stop bits ("1.5",
    // "2", else one). False when already open, or when the device cannot be opened or take
    // the settings (a line speed of 0, 4 data bits and 1.5 stop bits are refused).
    bool Open(int port, std::string_view settings);
    // Stops the pump, closes, empties the send queue, clears the write-error flag.
    void Close();
    bool IsOpen() const { return port_ && port_->IsOpen(); }
    // Set when the device took fewer bytes than were written; stays until Close.
    bool WriteFailed() const { return writeError_; }
    // Why the last open or write failed: the device path and the system's reason. Kept
    // through Close so that it can be reported after the port is shut; cleared by Open.
    const std::string& ErrorString() const { return error_; }

    // Queues the bytes and runs the pump at once (nothing when closed).
    void Write(const void* bytes, int n);
    // Reads what is waiting, at most n bytes; 0 when closed or on an error.
    int Read(void* buffer, int n);

    int InQueueCount();
    int OutQueueCount();
    // Device output queue plus the bytes still in the send queue.
    int PendingOutCount();

    int Port() const { return portNumber_; }
    int Baud() const { return baud_; }
    int ByteSize() const { return byteSize_; }
    platform::SerialSettings::StopBits StopBits() const { return stopBits_; }
    // Per-byte part of the write time-out: 100000 / baud ms.
    int WriteMultiplier() const { return baud_ > 0 ? 100000 / baud_ : 0; }

    // Field n of the text split at the separator (double-byte aware); none when too few.
    static std::optional<std::string> SettingField(std::string_view text, char separator, int n);

private:
    void ParseSettings(std::string_view settings);
    void Pump();

    std::unique_ptr<platform::SerialPort> port_;
    int portNumber_ = 0;
    bool writeError_ = false;
    std::string error_;
    cmcBuff sendQueue_;
    int baud_ = 9600;
    int byteSize_ = 8;
    platform::SerialSettings::StopBits stopBits_ = platform::SerialSettings::StopBits::One;
    cmcTask pump_;
};

} // namespace klonra
