#pragma once
#include "platform/SerialPort.h"
#include "platform/Timer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The serial control of the three smaller programs, on the platform's serial port: a port
// number and a settings text ("9600,N,8,1"), an own receive buffer that is read all at once,
// an own transmit buffer, and communication events. The port is watched every few
// milliseconds while open; received bytes raise comEvReceive once the receive threshold is
// reached, and bytes that would exceed the receive buffer raise comEventRxOver.
//
// Discarding output drops only bytes still in the own transmit buffer: bytes already handed
// to the device are on their way (throwing them away would lose frames sent back to back).
// Closing lets written bytes leave first (a bounded wait).
//
// A device that fails a write, or whose line the watch finds hung up (it is gone: an unplugged
// adapter, a far end that closed), is not written to again until the port is closed; Gone()
// tells it. What it did not take, and later output, stay in the transmit buffer and count as
// not sent. A device with no room yet is not gone: what it did not take waits for the watch.
class MSComm {
public:
    enum CommEventCode {
        comEvSend = 1,
        comEvReceive = 2,
        comEventBreak = 1001,
        comEventCTSTO = 1002,
        comEventDSRTO = 1003,
        comEventFrame = 1004,
        comEventOverrun = 1006,
        comEventCDTO = 1007,
        comEventRxOver = 1008,
        comEventRxParity = 1009,
        comEventTxFull = 1010,
        comEventDCB = 1011,
    };

    MSComm();
    ~MSComm();
    MSComm(const MSComm&) = delete;
    MSComm& operator=(const MSComm&) = delete;

    int CommPort = 1;
    std::string Settings = "9600,N,8,1";
    bool DTREnable = false;
    bool RTSEnable = false;
    int InBufferSize = 1024;
    int OutBufferSize = 512;
    int InputLen = 0; // 0: Input takes everything waiting
    int RThreshold = 0;
    int SThreshold = 0;

    bool PortOpen() const;
    // Opens or closes the port; false when opening failed (the port then stays closed).
    bool SetPortOpen(bool open);

    int InBufferCount();
    int OutBufferCount();
    // Drops the receive buffer's bytes.
    void ClearInput();
    // Drops bytes of the transmit buffer that have not gone to the device yet.
    void DiscardOutput();

    // Takes the waiting bytes (at most InputLen when it is not 0).
    std::vector<std::uint8_t> Input();
    // Queues the bytes for sending and sends what the device takes at once.
    void Output(const std::vector<std::uint8_t>& bytes);
    // The device failed a write, or its line hung up, since the port was opened; nothing is
    // sent any more. Cleared when the port closes or opens.
    bool Gone() const { return gone_; }

    int CommEvent() const { return commEvent_; }
    // Called on the GUI thread for each event; CommEvent() tells which.
    std::function<void()> OnComm;

    // Why the last opening failed: the device path and the system's reason ("/dev/ttyUSB0:
    // cannot open: Permission denied"); empty after an opening that succeeded.
    std::string ErrorString() const { return error_; }

private:
    void Poll();
    void Flush();
    void Raise(int event);

    std::unique_ptr<SerialPort> port_;
    std::unique_ptr<Timer> watch_;
    std::deque<std::uint8_t> in_;
    std::deque<std::uint8_t> out_;
    int commEvent_ = 0;
    std::string error_;
    bool gone_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace platform
