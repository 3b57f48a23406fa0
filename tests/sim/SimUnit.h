#pragma once
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimFrameReader.h"
#include "tests/sim/SimPty.h"
#include "tests/sim/SimUnitOptions.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// An option unit (XU-48 or XU-42) on the end of a cloning cable, on a pseudo-terminal. All its
// frames are E8 commands between EE (the unit) and EF (the program) for the unit identifier
// 20 24 00 00, then a sub-command: 00 presence, 01 end, 02 a text ended by 0D 0A (the unit's
// own texts end 0A 0D).
//   presence                 -> presence reply with payload 01
//   access code (5 digits)   -> 02 32 when it is the unit's code, else silence
//   "02" after the code      -> every word as a record of four hex digits, then an empty record
//   "03" after the code      -> no reply; then each record is stored and answered with an empty
//                               record, the last one twice
//   end (01)                 -> back to idle
// Records of a read leave one every few milliseconds, so the program's receive buffer never
// overflows. The public calls may come from any thread while the I/O thread runs.
class SimUnit final : private SimDevice {
public:
    explicit SimUnit(SimUnitOptions options = {});
    ~SimUnit() override;
    SimUnit(const SimUnit&) = delete;
    SimUnit& operator=(const SimUnit&) = delete;

    // Checks the options and opens the pseudo-terminal; false, with the reason in `error` when
    // given, on a bad access code or word count, or when the pseudo-terminal cannot be made.
    bool Start(std::string* error = nullptr);
    void Stop();

    std::string DevicePath() const;
    // The line speed the program set (its 14400 and 28800 included); 0 when unknown.
    int ProgramBaud() const { return pty_.ProgramBaud(); }
    bool PortOpen() const;

    // The unit's words, with what writes stored.
    std::vector<std::uint16_t> Words() const;
    // Every byte the program sent, in order.
    std::vector<std::uint8_t> Heard() const;
    // End frames heard; a copy in an abort burst counts when it opens with FE (the XU-42's
    // copies do, the XU-48's after the first do not).
    int EndFrames() const;
    // Records taken by writes.
    int RecordsWritten() const;

    void SetFault(SimUnitFault fault, bool on = true);

private:
    enum class State { Idle, Present, Authorised, Reading, Writing };

    int LineBaud() const override { return 9600; }
    void OnByte(std::uint8_t byte, SimLink& link) override;
    void OnIdle(SimLink& link) override;

    // The rest runs on the I/O thread with mutex_ held.
    bool Has(SimUnitFault fault) const { return options_.faults.count(fault) != 0; }
    void OnFrame(const std::vector<std::uint8_t>& frame, SimLink& link);
    void OnText(const std::string& text, SimLink& link);
    void QueueRead();

    mutable std::mutex mutex_;
    SimUnitOptions options_;
    SimFrameReader reader_;
    State state_ = State::Idle;
    std::vector<std::uint8_t> heard_;
    std::deque<std::vector<std::uint8_t>> stream_; // pieces of a read still to send
    std::chrono::steady_clock::time_point nextPiece_{};
    bool chattering_ = false;
    int endFrames_ = 0;
    int writeIndex_ = 0;
    int recordsWritten_ = 0;
    SimPty pty_; // last: its thread calls into the members above
};

} // namespace sim
