#pragma once
#include "platform/SerialPort.h"

namespace platform {

// A serial port on a POSIX terminal device (a real port, a USB adapter or a pseudo-terminal).
//
// Recipe: open O_RDWR | O_NOCTTY | O_NONBLOCK; take an exclusive flock (rather than TIOCEXCL,
// which also locks out the owner's own reopen while another descriptor holds the device);
// raw mode with CLOCAL | CREAD, no hardware or software flow control, VMIN = VTIME = 0 so
// reads return at once; speeds the plain termios API lacks go through termios2. DTR and RTS
// are best effort: pseudo-terminals refuse the modem-line ioctls.
class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool Open(const std::string& path, const SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    int Read(std::uint8_t* buffer, int n) override;
    int Write(const std::uint8_t* bytes, int n, int timeoutMs) override;
    bool HungUp() override;
    int InQueueCount() override;
    int OutQueueCount() override;
    std::string ErrorString() const override { return error_; }

private:
    bool Fail(const std::string& what, int error);
    bool Configure(const SerialSettings& settings);

    int fd_ = -1;
    bool hungUp_ = false;
    int baud_ = 9600;
    std::string path_;
    std::string error_;
};

} // namespace platform
