#pragma once
#include "platform/SerialPort.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A serial device that a test controls: what arrives, what was written, how full the
// device's output queue is, and whether opening or writing fails. Every port the factory
// creates talks to the same device.
struct FakeSerialDevice {
    struct OpenCall {
        std::string path;
        SerialSettings settings;
    };

    // Bytes arriving from the far end.
    void Feed(const std::vector<std::uint8_t>& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
    // The device sends everything in its output queue, or the given number of bytes of it.
    void DrainOutput() { outQueue = 0; }
    void DrainOutput(int bytes) { outQueue = outQueue > bytes ? outQueue - bytes : 0; }

    std::vector<OpenCall> opens;
    int closes = 0;
    bool open = false;
    bool failOpen = false;
    std::string error = "fake device"; // what ErrorString() says, as a failed opening or write would

    std::deque<std::uint8_t> input;
    std::vector<std::uint8_t> written;
    std::vector<int> writeSizes; // bytes taken by each write
    int outQueue = 0;            // bytes not yet sent by the device
    bool autoDrain = true;       // written bytes leave at once
    int acceptLimit = -1;        // the most one write takes (-1: all), to make writes fail short
    bool gone = false;           // writes fail (-1), as on an unplugged adapter or a hung-up line
    bool hungUp = false;         // the far end hung up (HungUp() says so)
    int failedWrites = 0;        // writes that failed so
    // Called with the bytes of every write: a test's far end can answer through Feed.
    std::function<void(const std::uint8_t*, int)> onWrite;
};

class FakeSerialPortFactory final : public SerialPortFactory {
public:
    std::unique_ptr<SerialPort> Create() override;
    std::shared_ptr<FakeSerialDevice> device = std::make_shared<FakeSerialDevice>();
};

} // namespace platform
