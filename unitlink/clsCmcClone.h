#pragma once
#include "unitlink/UnitCloneConfig.h"
#include "unitlink/frmCom.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace unitlink {

class UnitCloneHost;

// The option-unit clone exchange: reads the unit's words into the host's image or writes the
// host's image to the unit over the cloning cable, one step per tick of the serial form's timer,
// while the host shows the progress modally (UnitCloneHost::RunProgress). Frames go out as hex
// text turned into bytes; replies are found in the bytes received since the last send by their
// header and terminator. The engine creates no window.
//
// Every failure ends the exchange with one code and at most one box; nothing is resent. Once
// ended, the exchange drains: the ticks wait for the abort burst or the end frame to leave the
// port, so the window keeps answering meanwhile, and only then close the port, have the host
// close its progress and show the box. It counts as running until then.
//
// Beyond the 2.0 s silence rule (checked on ticks with nothing received) an exchange also ends
// when bytes keep arriving but no awaited reply or record has completed for kNoProgressMs, so a
// chattering device cannot keep the modal window up for ever; received bytes are held to
// kRxLimit.
class clsCmcClone final {
public:
    static constexpr std::uint32_t kSilenceMs = 2000;
    static constexpr std::uint32_t kNoProgressMs = 5000;
    static constexpr std::size_t kRxLimit = 16384;

    // Where the exchange stands: what it sent last, and so what it waits for.
    enum class State : std::uint8_t {
        kPresenceSent = 0,
        kAccessCodeSent = 1,
        kReadCommandSent = 2,
        kWriteCommandSent = 3,
        kReceiving = 4, // the records of a read
        kSending = 5,   // the records of a write, one per reply
        kEndFrameSent = 6,
    };

    clsCmcClone(UnitCloneHost& host, UnitCloneConfig config);
    ~clsCmcClone();
    clsCmcClone(const clsCmcClone&) = delete;
    clsCmcClone& operator=(const clsCmcClone&) = delete;

    // "Read" reads, any other text writes; returns when the exchange has ended (or was not
    // confirmed, or one is already running).
    void CloneStart(const std::string& kind);
    // Ends the exchange with a result code of the program. With the port open, the abort burst
    // goes out first (not after the end frame), and the exchange finishes once the port's output
    // queue is empty, or once the burst's line time and a second's grace have passed: at once
    // when the queue is empty already, else on a later tick (Draining()).
    void EndClone(int code);

    // The text padded on the left with "0" to n characters (at most ten are added; a longer
    // text keeps its last n), as hex text of its character codes.
    static std::string Ascii(const std::string& text, int n);

    void SendCom(const std::string& hex);
    // One tick of the exchange.
    void IntCom();
    void ResetData(const std::vector<std::uint8_t>& payload);
    void GetData();
    void PutData();
    void CloneCancel();
    // The box of a result code; when the port would not open, the device path and the
    // system's reason follow the line that names the port.
    void CloneMessage(int code);

    frmCom& Com() { return com_; }
    const UnitCloneConfig& Config() const { return config_; }
    State Clone_State() const { return state_; }
    // True from the start of an exchange until it has finished, its draining included.
    bool Clone_Running() const { return running_; }
    // The exchange has ended and waits, tick by tick, for its last bytes to leave the port.
    bool Draining() const { return drain_.has_value(); }
    int Word_Count() const { return wordCount_; }
    // Bytes received since the last send and not yet taken.
    std::size_t Rx_Size() const { return rx_.size(); }

private:
    bool IsRead() const { return kind_ == "Read"; }
    // Running and not yet ended.
    bool Exchanging() const { return running_ && !drain_; }
    void Finish(CloneEnd end) { EndClone(config_.Code(end)); }
    CloneEnd SilenceEnd();
    std::uint32_t DrainLimit(std::size_t bytes) const;
    void DrainStep();
    void CloseExchange(int code);
    void TrimRx();
    void SetProgress(int n);
    void StoreReadWords();
    void LoadWriteWords();
    int ConfirmClone();
    std::uint32_t Elapsed() const;

    UnitCloneHost& host_;
    const UnitCloneConfig config_;
    frmCom com_;
    // True while the host shows the exchange's progress (RunProgress has not returned).
    bool progressShown_ = false;

    std::string kind_;
    std::string portError_; // why the port would not open (device path and reason); else empty
    std::vector<std::uint8_t> header_;
    std::vector<std::uint8_t> end_;
    std::size_t searchPos_ = 0;
    std::uint32_t sendStamp_ = 0;
    bool headerSeen_ = false;
    bool frameOut_ = false;
    bool running_ = false;
    std::vector<std::uint8_t> rx_;
    State state_ = State::kPresenceSent;
    int wordCount_ = 0;
    std::vector<std::uint16_t> words_;
    bool inTick_ = false;

    // An exchange that has ended while its last bytes (the abort burst, or the end frame)
    // leave the port: the code it ends with, and how long the bytes may take.
    struct Drain {
        int code = 0;
        bool portLostIfStuck = false; // a burst that does not leave makes the end the port's
        std::uint32_t start = 0;
        std::uint32_t limit = 0;
    };
    std::optional<Drain> drain_;
};

} // namespace unitlink
