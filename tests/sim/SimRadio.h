#pragma once
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimFault.h"
#include "tests/sim/SimFrameReader.h"
#include "tests/sim/SimPty.h"
#include "tests/sim/SimRadioOptions.h"
#include "tests/sim/SimRadioStats.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A radio on the end of a cloning cable, on a pseudo-terminal. It answers as the clone link
// expects:
//   E0 info request   -> E1 (value 1 = model code, value 2, information bytes)
//   E2 clone read     -> E4 frames of the clone range 0..7679, 16 bytes each, then E5
//   E3 clone write    -> takes E4 frames into its image; at E5 answers E6 (0 = written well)
//   E8 link command   -> changes its line speed after the frame; no answer
// E0, E2, E3 and E8 are taken only with the radio's model code and extra code 0. It never
// speaks unless spoken to. Faults (SimFault) make it misbehave on purpose.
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
    // The speed the radio's line runs at now (9600 or 38400).
    int ListenBaud() const;
    SimRadioStats Stats() const;

    void SetFault(SimFault fault, bool on = true);
    void ClearFaults();

private:
    // SimDevice, on the I/O thread.
    int LineBaud() const override;
    void OnByte(std::uint8_t byte, SimLink& link) override;

    // The rest runs on the I/O thread with mutex_ held.
    bool Has(SimFault fault) const { return options_.faults.count(fault) != 0; }
    void Log(const std::string& text) const;
    bool SendFrame(SimLink& link, std::uint8_t command, std::span<const std::uint8_t> body);
    void OnFrame(std::span<const std::uint8_t> frame, SimLink& link);
    bool IsOwnRequest(std::span<const std::uint8_t> body) const;
    void SendInfo(SimLink& link);
    void SendClone(SimLink& link);
    bool SendData(SimLink& link, std::uint16_t address, std::span<const std::uint8_t> data, int checksumSkew);
    void BeginWrite();
    void TakeData(std::span<const std::uint8_t> body);
    void EndWrite(std::span<const std::uint8_t> body, SimLink& link);
    void SendStatus(SimLink& link, std::uint8_t status);
    void ChangeSpeed(std::span<const std::uint8_t> body);

    mutable std::mutex mutex_;
    SimRadioOptions options_;
    int listenBaud_;
    SimRadioStats stats_;
    SimFrameReader reader_;
    bool writing_ = false;      // between E3 and E5
    bool writeBad_ = false;     // a bad E4 came in this write
    std::size_t writeBytes_ = 0; // bytes heard since the E3 of this write
    SimPty pty_;                // last: its thread calls into the members above
};

} // namespace sim
