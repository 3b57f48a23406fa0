#pragma once
#include "adjust/DriverError.h"
#include "adjust/SequenceError.h"
#include "adjust/clsCmcTick.h"
#include "adjust/profile/Common.h"

#include <cstdint>
#include <string>

namespace adj {

class clsCmcQcl3Drv;
class clsCmcRadio;
class frmCom;
class SequenceHost;

// Turns the adjust utility's requests into single frame exchanges of the frame driver: the
// Connect procedure (identify, check, switch to 38400 baud, read the image, back to 9600) and
// the adjust command (one E8 frame, with or without an answer). It never waits: each task()
// looks at the driver and, when it is idle, starts the next step. error() tells why it ended a
// Connect (SequenceError).
class clsCmcQcl3Sequence {
public:
    enum class Operation : std::uint8_t { kNone = 0, kConnect = 2, kAdjust = 4 };
    // Where the operation stands. Each step runs when the driver is idle, that is when the
    // frame the step before started has been answered (or has failed).
    enum class Step : std::uint8_t {
        kReady,         // nothing out: idle, or the operation's first frame waits for the driver
        kCheckIdentity, // Connect: the E1 reply is checked
        // Connect: the speed command goes out as an adjust command, whose end comes back here;
        // then the line runs at 38400
        kSwitchSpeed,
        kReadImage,      // Connect: the wake-up run and the read request at 38400
        kImageIn,        // Connect: the image is in; the line goes back to 9600
        kWakeAtLowSpeed, // Connect: a wake-up run at 9600, then standby
        kAdjustSent,     // adjust command: its frame is done (and answered, when asked to be)
    };

    clsCmcQcl3Sequence(frmCom& form, clsCmcRadio& radio, SequenceHost& host);

    // Driver and serial form reset (port closed, 9600), then Standby.
    void Reset();
    void Standby();
    void easyReset(int port);
    void easyCloneRead();
    void easySendE8NoAnswer(const std::string& hexText);
    void easySendE8ReqAnswer(const std::string& hexText);

    int ComPortNo() const { return comPortNo_; }
    void set_ComPortNo(int port) { comPortNo_ = port; }
    Operation operation() const { return operation_; }
    // Setting the operation clears the answer request.
    void set_Operation(Operation operation);
    void set_e8HexStrToSend(const std::string& text) { e8HexStrToSend_ = text; }
    void set_e8AnsRequired(bool on) { e8AnsRequired_ = on; }
    int comHoldReload() const { return comHoldReload_; }
    void set_comHoldReload(int ms);

    void start();
    bool OpRunning() const { return step_ != Step::kReady; }
    SequenceError error() const { return error_; }
    Step step() const { return step_; }

    const ByteString& ansInfo() const;
    // Model and sub-model code of the E1 reply as four hex digits ("" when the reply is short).
    std::string ansNameM() const;
    std::string ansNameS() const;

    void task();

    frmCom& Form() { return form_; }
    clsCmcQcl3Drv& Driver();

private:
    // The frame a step starts once it has run.
    enum class Start : std::uint8_t { kNothing, kIdentify, kCloneRead, kAdjust, kError, kStandby };
    // What a step leads to: the frame it starts and the step that waits for it.
    struct Move {
        Start start;
        Step next;
    };

    void RunStep();
    Move ConnectStep(DriverError lastError);
    Move EndOnError(Move move) const;
    Move Identify();
    Move CheckIdentity(DriverError lastError);
    Move SwitchSpeed(DriverError lastError);
    Move ReadImage(DriverError lastError);
    Move ImageIn(DriverError lastError);
    Move WakeAtLowSpeed(DriverError lastError);
    Move AdjustCommand(DriverError lastError);
    void Prepare();
    void Open();
    void StartStep(Start start);
    void CheckReply();
    void SendFERun();

    frmCom& form_;
    clsCmcRadio& radio_;
    SequenceHost& host_;
    int comPortNo_ = 1;
    Operation operation_ = Operation::kNone;
    Step step_ = Step::kReady;
    std::string e8HexStrToSend_;
    bool e8AnsRequired_ = false;
    int comHoldReload_ = 0;
    clsCmcTick hold_;
    SequenceError error_ = SequenceError::kNone;
    bool speedSwitch_ = false; // the speed command of a Connect is out; its end resumes the Connect
    bool resume_ = false;
};

} // namespace adj
