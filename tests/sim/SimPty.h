#pragma once
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimLink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// A pseudo-terminal whose master end is a simulated device: the program opens the slave path
// as its serial port. One I/O thread reads what the program writes, hands it to the device
// byte by byte, and writes the device's answers back. Once all the device sent has been
// written (or dropped), it tells the device so.
//
// The program may close and reopen the slave at will (it does so at every change of line
// speed); the pty lives on, and output still queued when the program closes its port is
// dropped, as bytes sent to a port nobody listens on are lost. No slave descriptor is held
// here: the program locks its port, and a second descriptor would only blur that.
//
// Unlike a cable, a pseudo-terminal cannot tell at which speed a byte was written: the pty
// judges it by the slave's settings when its thread reads it, and the slave reports an empty
// output queue all along. A program that writes, then closes and reopens its port at another
// speed, must let the pty take what it wrote first (WaitUntilTaken, which the tests' serial
// ports call before they close), or a busy machine reorders the wire.
class SimPty final : public SimLink {
public:
    struct Options {
        // Output leaves at the device's line speed: 10 bit times per byte (start, 8 data, stop).
        bool pace = false;
        // Bytes that arrive while the program's port is set to another speed than the device's
        // line are dropped, as a real device would not make sense of them. The pty reads the
        // program's speed from the slave's settings when its thread reads the bytes.
        bool emulateSpeed = false;
        // For tests: the clock pacing keeps to; the steady clock when empty. Called on the I/O
        // thread.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };

    // `device` must outlive the pty; it is called from the I/O thread only.
    SimPty(SimDevice& device, Options options);
    ~SimPty() override;
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    // Creates the pseudo-terminal and starts the I/O thread. False, with `error` set, when the
    // pseudo-terminal cannot be made or the pty was started before.
    bool Start(std::string& error);
    // Stops the thread and closes the master; safe to call more than once.
    void Stop();

    // The slave device the program opens; "" before Start().
    const std::string& DevicePath() const { return path_; }
    // True from Start() until the line is closed by ClosePort() or Stop().
    bool IsOpen() const { return open_.load(); }
    // Bytes dropped by speed emulation so far.
    std::uint64_t DroppedBytes() const { return dropped_.load(); }
    // How often unsent output was dropped because the program closed its port.
    std::uint64_t OutputDrops() const { return outputDrops_.load(); }
    // Bytes taken from the program and done with: handed to the device, whose answers to them
    // are queued by then, or dropped by speed emulation. A test that has seen this reach what
    // it wrote knows the device has nothing more to say about it.
    std::uint64_t HeardBytes() const { return heard_.load(); }
    // Bytes the device has sent so far (queued for the program, whether they reached it or
    // were dropped at a close).
    std::uint64_t SaidBytes() const { return said_.load(); }
    // Of those, the bytes that have left for the program's end.
    std::uint64_t LeftBytes() const { return left_.load(); }
    // Rounds of the I/O thread so far. Each round takes the device's new output and writes all
    // of it that is due, so two rounds after a change the thread has acted on it.
    std::uint64_t Rounds() const { return rounds_.load(); }
    // For tests: while held, the device's output stays queued on this side of the line, as if
    // it were slow to leave.
    void HoldOutput(bool hold) { outputHeld_ = hold; }

    // SimLink; both may be called from any thread.
    void Send(std::span<const std::uint8_t> bytes) override;
    void ClosePort() override;

    // The line speed the program set on its end; 0 when it is none the device knows.
    int ProgramBaud() const;

    // Bytes the I/O thread has read from the program and judged (heard or dropped) since Start().
    std::uint64_t TakenBytes() const;
    // For a serial port that knows only the slave's path: the bytes the running pty with that
    // slave has taken so far; nullopt when no pty has it or its line is closed.
    static std::optional<std::uint64_t> TakenFrom(const std::string& path);
    // Waits until the pty with that slave has taken `count` bytes in all, or its line is closed
    // or gone; false when `limit` passed first.
    static bool WaitUntilTaken(const std::string& path, std::uint64_t count, std::chrono::milliseconds limit);
    // How many threads wait in WaitUntilTaken() on this pty now.
    int Waiters() const;

    // Test hook: while held, the I/O thread does nothing, as when the scheduler starves it.
    // Hold(true) returns once the thread has come to a stop.
    void Hold(bool hold);

private:
    void Run();
    std::chrono::steady_clock::time_point Now() const;
    void Hear(std::span<const std::uint8_t> bytes);
    void TakeQueued();
    std::size_t WritableNow();
    int PollTimeoutMs() const;
    bool WritePending();
    void DropOutput();
    void ReportOutputDone();
    void Took(std::size_t n);
    void WaitWhileHeld();
    bool Listening() const { return !closeRequested_.load() && !stopping_.load(); }

    SimDevice& device_;
    const Options options_;
    std::string path_;
    int master_ = -1; // owned by the I/O thread while it runs
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> closeRequested_{false};
    std::atomic<bool> open_{false};
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool held_ = false;       // guarded by holdMutex_
    bool parked_ = false;     // guarded by holdMutex_
    std::uint64_t taken_ = 0; // guarded by the registry of running ptys
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> outputDrops_{0};
    std::atomic<std::uint64_t> heard_{0};
    std::atomic<std::uint64_t> said_{0};
    std::atomic<std::uint64_t> left_{0};
    std::atomic<std::uint64_t> rounds_{0};
    std::atomic<bool> outputHeld_{false};

    std::mutex queueMutex_;
    std::vector<std::uint8_t> queued_; // sent by the device, not yet taken by the I/O thread
    bool unreported_ = false;          // the device sent bytes since OnOutputDone() was last called

    // I/O thread only.
    std::vector<std::uint8_t> pending_;
    bool paceRunning_ = false;
    int paceBaud_ = 0;
    std::chrono::steady_clock::time_point paceStart_;
    std::uint64_t paceSent_ = 0;
};

} // namespace sim
