#pragma once
#include "core/cmcBuff.h"
#include "core/cmcComm.h"
#include "core/cmcFrameReader.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "core/dst_CDrv_Result.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klonra {

class cmcEeprom;

// Called once when an operation ends, with the result record; the record is deleted right
// after the call (copy what is needed inside it). It may start the next operation.
using cmcCloneCompletion = std::function<void(void* data, dst_CDrv_Result* result)>;

// Runs one clone operation with the radio at a time: an information query (E0 -> E1), a
// clone read (E2, E4 frames, E5 from the radio) or a clone write (E3, E4 frames, E5 to the
// radio, E6 back). A state machine stepped every 10 ms on the GUI thread; it owns the serial
// port, opens it for the operation, runs the link script that sets the radio's line speed,
// and always closes it at the end.
class cmcCloneDrv {
public:
    enum State : std::uint8_t {
        kIdle = 0,
        kStart = 2,
        kScript = 3,
        kOpen = 4,
        kSendInfo = 5,
        kTakeInfo = 6,
        kSendRead = 7,
        kReceive = 8,
        kSendWrite = 9,
        kSendData = 10,
        kSendEnd = 11,
        kTakeStatus = 12,
        kFlush = 13,
        kFinish = 14,
        // After each reopen of the port: nothing goes out until 100 ms have passed, then what
        // has arrived meanwhile is dropped and the state the reopen leads to runs at once.
        kDrain = 15,
    };
    enum Mode : std::uint8_t { kModeInfo = 1, kModeRead = 2, kModeWrite = 3 };

    static constexpr int kStepMs = 10;
    static constexpr std::uint32_t kStateTimeoutMs = 1000;
    static constexpr std::uint32_t kScriptTimeoutMs = 1000;
    static constexpr std::uint32_t kStatusTimeoutMs = 2000;
    static constexpr int kBlockSize = 16;
    static constexpr std::uint32_t kDrainWaitMs = 100;

    cmcCloneDrv();
    ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    void SetPort(int port, std::string settings);
    void SetIds(int model, int extra);
    void SetImageSize(int size);
    void SetCommandPreamble(int count) { commandPreamble_ = count; }
    void SetDataPreamble(int count) { dataPreamble_ = count; }
    // Items run before every operation: "(settings)" reopens the port with those settings
    // (then drops what arrives for 100 ms); any other text up to the next "(" is hex, sent.
    void SetWakeUpScript(std::string script) { wakeUpScript_ = std::move(script); }
    void SetEndCount(bool on) { endCount_ = on; }
    void SetNoEndAck(bool on) { noEndAck_ = on; }
    void SetEchoCheck(bool on) { echoCheck_ = on; }

    // False when busy. The ranges end at the first range with last < first; each must lie
    // inside the image.
    bool StartInfo(cmcCloneCompletion completion, void* data);
    bool StartRead(cmcRangeList ranges, cmcCloneCompletion completion, void* data);
    bool StartWrite(const cmcEeprom& image, cmcRangeList ranges, cmcCloneCompletion completion, void* data);

    bool IsBusy() const { return state_ != kIdle; }
    // Drops whatever has arrived (at most 65535 bytes). The 100 ms it is given to arrive after a
    // reopen are the drain state's, on the step task: the GUI thread never waits for them.
    void DrainInput();

    State GetState() const { return static_cast<State>(state_); }
    int DataBytesDone() const { return dataBytesDone_; }
    int FrameCount() const { return frameCounter_; }
    int BytesCount() const { return bytesCounter_; }
    bool NoEndAck() const { return noEndAck_; }
    const cmcComm& Comm() const { return comm_; }
    cmcComm& Comm() { return comm_; }

private:
    bool Start(Mode mode, cmcRangeList ranges, cmcCloneCompletion completion, void* data);
    void OnTick();
    void Step();
    void Finish();

    bool EchoCheck();
    void RunScriptItem();
    void OpenTransfer();
    void StartDrain(State then);
    bool EndDrain();
    void SendCommand(std::uint8_t command);
    void TakeInfo();
    void Receive();
    void SendData();
    bool SendBatchIfRoom();
    void SendEnd();
    void TakeStatus();
    void Flush(bool expired);
    dst_CDrv_Result::Code Coverage() const;
    bool EndOfList() const;
    void Send(const cmcBuff& bytes);
    // Reads what has arrived (at most 256 bytes) and feeds the frame reader; the last frame
    // completed is the answer. 0 nothing yet, 1 a frame, -1 an overlong frame.
    int TakeFrame(cmcBuff& answer);
    int ReadInput(std::uint8_t* chunk, int max);

    int model_ = 0;
    int extra_ = 0;
    int imageSize_ = 1;
    int port_ = 1;
    std::string settings_ = "9600,n,8,1";
    int commandPreamble_ = 0;
    int dataPreamble_ = 0;
    Mode mode_ = kModeInfo;
    bool endCount_ = true;
    bool noEndAck_ = false;
    bool echoCheck_ = false;

    cmcComm comm_;
    cmcBuff receive_;
    cmcBuff batch_;
    cmcBuff echo_;
    cmcFrameReader reader_;
    std::string wakeUpScript_;
    std::string script_; // what is left of the script in the running operation
    int bytesCounter_ = 0;
    int frameCounter_ = 0;
    int dataBytesDone_ = 0;
    std::vector<cmcRange> ranges_;
    bool haveRanges_ = false; // a list was given (it may hold no range at all)
    std::size_t rangeIndex_ = 0;
    int address_ = 0;
    std::unique_ptr<dst_CDrv_Result> result_;
    cmcCloneCompletion completion_;
    void* completionData_ = nullptr;
    std::uint8_t state_ = kIdle;
    int next_ = kIdle;
    bool progress_ = false;
    int lastPending_ = 0; // pending output at the end of the last step
    cmcTick deadline_;
    cmcTick drainWait_; // the drain's 100 ms, from the reopen
    State afterDrain_ = kIdle;
    cmcTask task_;
};

} // namespace klonra
