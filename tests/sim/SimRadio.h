#pragma once
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimFault.h"
#include "tests/sim/SimFrameReader.h"
#include "tests/sim/SimPty.h"
#include "tests/sim/SimRadioOptions.h"
#include "tests/sim/SimRadioStats.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A radio on the end of a cloning cable, on a pseudo-terminal. It serves the clone program and
// the adjust utility alike:
//   E0 info request   -> E1 (value 1 = model code, value 2 = sub-model, information bytes)
//   E2 clone read     -> E4 frames of the clone range 0..7679, 16 bytes each, then E5; the line
//                        then goes back to 9600 baud (SimRadioOptions::returnAfterRead)
//   E3 clone write    -> takes E4 frames into its image; at E5 answers E6 (0 = written well)
//   E8 command        -> <cmd> and two ASCII hex digits of a value; only 03 is answered:
//                          01 speed: 0F switches the line to 38400 baud after the frame, 3F to 9600
//                          03 converter read: answers E8 with the channel's value in two digits
//                          04..3B settings: the value goes into the image (SimAdjustAddress)
// Every request carries the model code and an extra code: 0 with E0 and E3; 0 or the radio's
// sub-model with E2 and the speed command; the sub-model with the other E8 commands. It never
// speaks unless spoken to. Faults (SimFault) make it misbehave on purpose, "chatter" among them
// with noise nobody asked for.
//
// The public calls may come from any thread while the I/O thread runs.
class SimRadio final : private SimDevice {
public:
    static constexpr std::uint16_t kModelCode = 0x2622;
    // Maker text of E5 frames, the same in every program of the maker.
    static constexpr std::string_view kMakerText = "OvekClone";
    static constexpr std::size_t kCloneSize = 7680; // the clone range is 0..7679
    static constexpr std::size_t kBlockSize = 16;   // data bytes per E4 frame of a read
    // Bytes of a write after which the "port-gone" fault pulls the plug.
    static constexpr std::size_t kPortGoneAfter = 2000;

    explicit SimRadio(SimRadioOptions options = {});
    ~SimRadio() override;
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    // Checks the options and opens the pseudo-terminal. False, with the reason in `error`
    // when given, on a bad image size, baud rate or information byte, or when the
    // pseudo-terminal cannot be made.
    bool Start(std::string* error = nullptr);
    // Closes the line and stops the I/O thread; also done by the destructor.
    void Stop();

    // The slave device the program opens as its serial port.
    std::string DevicePath() const;
    // False after Stop() and after the "port-gone" fault struck.
    bool PortOpen() const;

    // A copy of the memory image, with what writes stored.
    std::vector<std::uint8_t> Image() const;
    // The speed the radio's line runs at now (9600 or 38400). A change after an answer waits
    // until the answer has left.
    int ListenBaud() const;
    SimRadioStats Stats() const;
    // For tests: while held, what the radio says waits on its side of the line instead of
    // leaving, as if the line were slow.
    void HoldOutput(bool hold);

    void SetFault(SimFault fault, bool on = true);
    void ClearFaults();

private:
    // SimDevice, on the I/O thread.
    int LineBaud() const override;
    void OnByte(std::uint8_t byte, SimLink& link) override;
    void OnOutputDone() override;
    void OnIdle(SimLink& link) override;

    // The rest runs on the I/O thread with mutex_ held.
    bool Has(SimFault fault) const { return options_.faults.count(fault) != 0; }
    void Log(const std::string& text) const;
    bool SendFrame(SimLink& link, std::uint8_t command, std::span<const std::uint8_t> body);
    void OnFrame(std::span<const std::uint8_t> frame, SimLink& link);
    std::uint16_t SubModel() const;
    bool IsOwnRequest(std::span<const std::uint8_t> body, bool subModelToo) const;
    void SendInfo(SimLink& link);
    void SendClone(SimLink& link);
    void SendCloneFrames(SimLink& link);
    bool SendData(SimLink& link, std::uint16_t address, std::span<const std::uint8_t> data, int checksumSkew);
    void BeginWrite();
    void TakeData(std::span<const std::uint8_t> body);
    void EndWrite(std::span<const std::uint8_t> body, SimLink& link);
    void SendStatus(SimLink& link, std::uint8_t status);
    void OnCommand(std::span<const std::uint8_t> body, SimLink& link);
    void ChangeSpeed(std::uint8_t code);
    void SetLineBaud(int baud);
    void AnswerConverter(std::uint8_t channel, SimLink& link);
    std::optional<std::uint8_t> ConverterValue(std::uint8_t channel) const;
    bool SendCommandAnswer(SimLink& link, std::uint16_t subModel, std::uint8_t command, std::string_view digits);
    void AnswerWhenDone(SimLink& link);

    // A converter answer the "slow-reads" fault holds until the radio is done with its read.
    struct SlowAnswer {
        std::chrono::steady_clock::time_point due;
        std::uint16_t subModel;
        std::string digits;
    };

    mutable std::mutex mutex_;
    SimRadioOptions options_;
    int listenBaud_;
    SimRadioStats stats_;
    SimFrameReader reader_;
    bool writing_ = false;                                // between E3 and E5
    bool writeBad_ = false;                               // a bad E4 came in this write
    std::size_t writeBytes_ = 0;                          // bytes heard since the E3 of this write
    bool speaking_ = false;                               // frames sent have not all left the line yet
    int baudAfterOutput_ = 0;                             // line speed to take once they have; 0 = no change
    int readsDropped_ = 0;                                // converter reads left unanswered by the "drop-reads" fault
    int slowTaken_ = 0;                                   // converter reads made slow by the "slow-reads" fault
    std::deque<SlowAnswer> slowAnswers_;                  // in the order the reads came
    std::chrono::steady_clock::time_point nextChatter_{}; // when the "chatter" fault speaks next
    SimPty pty_;                                          // last: its thread calls into the members above
};

} // namespace sim
