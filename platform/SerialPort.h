#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Line settings of a serial port. The cloning cable always runs 8 data bits, no parity and
// one stop bit; other values are carried so that a port can refuse what it cannot do.
struct SerialSettings {
    enum class StopBits { One, OneAndHalf, Two };
    int baud = 9600;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    // Modem lines after opening (best effort; some cables draw power from them).
    bool dtr = false;
    bool rts = true;
};

// A serial device as the programs use it: opened exclusively, read without ever blocking,
// written with a bounded wait. Errors are reported by return values; ErrorString() says why.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens and configures the device (raw, no flow control, DTR and RTS as the settings say
    // where the device has modem lines). False when it cannot be opened, is held by another program,
    // or cannot take the settings.
    virtual bool Open(const std::string& path, const SerialSettings& settings) = 0;
    // Lets written bytes leave (a bounded wait), then closes.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Reads what is waiting, at most n bytes; 0 when nothing is waiting or on an error.
    virtual int Read(std::uint8_t* buffer, int n) = 0;
    // Writes n bytes, waiting at most timeoutMs for room; returns the number written (fewer
    // than n on a time-out or an error), or -1 when the device failed before any byte of this
    // call went: it is gone (an unplugged adapter, a line hung up) and answers with an error
    // rather than "no room yet".
    virtual int Write(const std::uint8_t* bytes, int n, int timeoutMs) = 0;

    // The far end has hung up: the line closed (a pseudo-terminal whose other side ended), an
    // adapter unplugged. Reading and writing can only fail from then on, until the port is
    // closed. A line that is merely quiet has not hung up. Asking costs a system call.
    virtual bool HungUp() = 0;

    // Bytes waiting in the input queue, and bytes not yet sent from the device's output
    // queue; 0 when closed or when the device cannot tell.
    virtual int InQueueCount() = 0;
    virtual int OutQueueCount() = 0;

    virtual std::string ErrorString() const = 0;
};

class SerialPortFactory {
public:
    virtual ~SerialPortFactory() = default;
    virtual std::unique_ptr<SerialPort> Create() = 0;
};

// Ports on POSIX terminals.
class PosixSerialPortFactory final : public SerialPortFactory {
public:
    std::unique_ptr<SerialPort> Create() override;
};

// The factory of the process (POSIX unless a test set another); SetSerialPortFactory(nullptr)
// returns to it.
SerialPortFactory& SerialPorts();
void SetSerialPortFactory(SerialPortFactory* factory);

} // namespace platform
