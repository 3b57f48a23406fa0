/*
 * Runs the Connect and the adjust command as a step machine driven by task(). When the driver is
 * idle, RunStep lets the current step judge the driver's last error and return a Move, then stores
 * the next step and starts the Move's frame. StartStep clears the old errors before each frame, so
 * the step after it sees only that frame's outcome. The speed command of a Connect is a nested
 * adjust command that borrows operation_ and step_; speedSwitch_ and resume_ bring the Connect
 * back afterwards. Idle passes of task() close the port once the hold time has run out.
 */
#include "adjust/clsCmcQcl3Sequence.h"

#include "adjust/Common.h"
#include "adjust/SequenceHost.h"
#include "adjust/clsCmcQcl3Drv.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"

namespace adj {

namespace {

constexpr int kAdjustResends = 2;

} // namespace

clsCmcQcl3Sequence::clsCmcQcl3Sequence(frmCom& form, clsCmcRadio& radio, SequenceHost& host)
    : form_(form), radio_(radio), host_(host)
{
}

clsCmcQcl3Drv& clsCmcQcl3Sequence::Driver()
{
    return form_.qcl3D;
}

void clsCmcQcl3Sequence::Reset()
{
    Driver().Reset();
    form_.Reset();
    // A reset between the speed command and its return must leave no half-done Connect behind.
    speedSwitch_ = false;
    resume_ = false;
    Standby();
}

void clsCmcQcl3Sequence::Standby()
{
    operation_ = Operation::kNone;
    step_ = Step::kReady;
    e8HexStrToSend_.clear();
}

// The new port number reaches the form only at the next Prepare, after this reset has closed the
// old port.
void clsCmcQcl3Sequence::easyReset(int port)
{
    Reset();
    comPortNo_ = port;
}

void clsCmcQcl3Sequence::set_Operation(Operation operation)
{
    operation_ = operation;
    e8AnsRequired_ = false;
}

void clsCmcQcl3Sequence::easyCloneRead()
{
    set_Operation(Operation::kConnect);
    start();
}

void clsCmcQcl3Sequence::easySendE8NoAnswer(const std::string& hexText)
{
    set_Operation(Operation::kAdjust);
    e8HexStrToSend_ = hexText;
    start();
}

// The answer request is set after set_Operation, which clears it, and before start(), which may
// send the frame at once.
void clsCmcQcl3Sequence::easySendE8ReqAnswer(const std::string& hexText)
{
    set_Operation(Operation::kAdjust);
    e8HexStrToSend_ = hexText;
    e8AnsRequired_ = true;
    start();
}

// Restarts the hold as well, so the new time counts from this call. With 0 the port is not closed
// for idleness.
void clsCmcQcl3Sequence::set_comHoldReload(int ms)
{
    comHoldReload_ = ms;
    hold_.set_counter(ms);
}

// Runs a pass at once, so the first frame goes out inside this call when the driver is idle. If it
// is still busy, the operation stays at kReady until a later task() finds it idle.
void clsCmcQcl3Sequence::start()
{
    step_ = Step::kReady;
    task();
}

const ByteString& clsCmcQcl3Sequence::ansInfo() const
{
    return form_.qcl3D.ansInfo();
}

// Bytes 3 and 4 of the reply: 12 and 34 in hex give "1234". A reply under five bytes gives "",
// which cannot equal a four-digit model code.
std::string clsCmcQcl3Sequence::ansNameM() const
{
    const ByteString& info = ansInfo();
    return info.size() >= 5 ? ByteToHex(info[3]) + ByteToHex(info[4]) : std::string();
}

std::string clsCmcQcl3Sequence::ansNameS() const
{
    const ByteString& info = ansInfo();
    return info.size() >= 7 ? ByteToHex(info[5]) + ByteToHex(info[6]) : std::string();
}

// Clears the errors of the driver and of the sequence, so a step that needs the old outcome must
// have read it before this call.
void clsCmcQcl3Sequence::Prepare()
{
    Driver().set_lastError(DriverError::kNone);
    error_ = SequenceError::kNone;
    form_.set_comPortNum(comPortNo_);
}

void clsCmcQcl3Sequence::Open()
{
    form_.set_comOpen(true);
}

// The count follows the form's current speed, so the speed must be set before the call. At ten bit
// times a byte, the run lasts a little over 10 ms at either speed: 39 bytes at 38400, 11 at 9600.
void clsCmcQcl3Sequence::SendFERun()
{
    // Int(speed x 10 / 10000 + 1 + 0.5): 39 at 38400, 11 at 9600.
    const int count = static_cast<int>(form_.comBaud() * 10 / 10000.0 + 1 + 0.5);
    Driver().SendFE(count);
}

void clsCmcQcl3Sequence::StartStep(Start start)
{
    switch (start) {
    // RunStep passes an error on as kStandby, so it is kNothing that arrives here. No frame goes
    // out, and the next task() can run the following step straight away.
    case Start::kNothing:
    case Start::kError:
        break;
    case Start::kIdentify:
        Prepare();
        Open();
        Driver().set_workMode(clsCmcQcl3Drv::kIdentify);
        Driver().ClearAnsInfo(); // a refused send must not leave an earlier reply to be checked
        Driver().Send(HexToBytes("E0" + radio_.radioNameM + "0000"));
        break;
    case Start::kCloneRead:
        Prepare();
        Open();
        Driver().set_workMode(clsCmcQcl3Drv::kCloneRead);
        // The image is handed over before the request goes out, because the driver stores the
        // clone data into it as the answers come in.
        Driver().set_myEep(&radio_.eepImage());
        Driver().Send(HexToBytes("E2" + radio_.radioNameM + radio_.radionameS));
        break;
    case Start::kAdjust:
        Prepare();
        Open();
        Driver().set_workMode(clsCmcQcl3Drv::kAdjust);
        // The wait and the resend count belong to this one command and must be set before Send,
        // which starts the exchange.
        Driver().set_waitAnswer(e8AnsRequired_);
        Driver().set_retryCount(kAdjustResends);
        Driver().Send(HexToBytes("E8" + radio_.radioNameM + radio_.radionameS + e8HexStrToSend_));
        break;
    case Start::kStandby:
        Standby();
        break;
    }
}

// All three checks run and a later failure replaces an earlier one. A six-byte reply with the
// right model first gives kNotCompatible, as it has no byte 42, and ends as kSubModelRefused, as
// its sub-model code reads "".
void clsCmcQcl3Sequence::CheckReply()
{
    if (ansNameM() != radio_.radioNameM)
        error_ = SequenceError::kWrongModel;
    const ByteString& info = ansInfo();
    if (info.size() < 43 || ByteToHex(info[42]) != "02")
        error_ = SequenceError::kNotCompatible;
    const std::string nameS = ansNameS();
    if (!nameS.empty() && host_.RigOpFunc_CheckSubNameLegal(nameS))
        radio_.radionameS = nameS;
    else
        error_ = SequenceError::kSubModelRefused;
}

void clsCmcQcl3Sequence::task()
{
    // Taken before RunStep, so the pass that ends an operation still counts as busy and reloads
    // the hold.
    const bool busy = operation_ != Operation::kNone;
    if (busy && !Driver().Running())
        RunStep();

    // The idle time runs from the last busy pass: with a reload of 2000 the port closes on the
    // first idle pass at least 2000 ms later. Reset closes the port, so the comOpen() test keeps
    // it from being repeated on every pass.
    if (busy)
        hold_.set_counter(comHoldReload_);
    else if (comHoldReload_ > 0 && hold_.counter() == 0 && form_.comOpen())
        Reset();
}

// Runs the step the operation stands at, then moves to the step that follows and starts its
// frame; an error shows its message first and ends in standby.
void clsCmcQcl3Sequence::RunStep()
{
    // Read before the step runs, because a step may call Prepare, which clears it.
    const DriverError lastError = Driver().lastError();
    const Move move = operation_ == Operation::kConnect ? ConnectStep(lastError) : AdjustCommand(lastError);
    if (move.start == Start::kError)
        host_.MsgBoxCloneErr(*this);
    // AdjustCommand has already put the Connect back in place. Storing the move's step or starting
    // its standby would wipe that out.
    if (resume_) {
        resume_ = false;
        return;
    }
    step_ = move.next;
    StartStep(move.start == Start::kError ? Start::kStandby : move.start);
}

clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::ConnectStep(DriverError lastError)
{
    switch (step_) {
    case Step::kReady:
        return Identify();
    case Step::kCheckIdentity:
        return EndOnError(CheckIdentity(lastError));
    case Step::kSwitchSpeed:
        return EndOnError(SwitchSpeed(lastError));
    case Step::kReadImage:
        return EndOnError(ReadImage(lastError));
    case Step::kImageIn:
        return ImageIn(lastError);
    case Step::kWakeAtLowSpeed:
    case Step::kAdjustSent: // not a Connect step: ends the Connect as its last step does
        return WakeAtLowSpeed(lastError);
    }
    return {Start::kNothing, step_};
}

// Until the image read starts, an error noted by the step (or left by an earlier one) ends the
// Connect with its message.
clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::EndOnError(Move move) const
{
    if (error_ != SequenceError::kNone)
        move.start = Start::kError;
    return move;
}

clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::Identify()
{
    return {Start::kIdentify, Step::kCheckIdentity};
}

clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::CheckIdentity(DriverError lastError)
{
    if (lastError != DriverError::kNone)
        error_ = SequenceError::kDriverFailed;
    else
        CheckReply();
    return {Start::kNothing, Step::kSwitchSpeed};
}

// Runs twice in a Connect. The first time it sends the speed command; the second time, after that
// command has ended, speedSwitch_ is set and the line changes speed. Changing earlier would send
// the command at a speed the radio is not yet using.
clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::SwitchSpeed(DriverError lastError)
{
    if (lastError != DriverError::kNone) {
        error_ = SequenceError::kDriverFailed;
        return {Start::kNothing, Step::kReadImage};
    }
    if (!speedSwitch_) {
        speedSwitch_ = true;
        // Runs at once as a nested adjust command, which now stands where this Connect did; its
        // end brings the Connect back to this step.
        easySendE8NoAnswer("01" + ByteToAsciiHex(15));
        // The nested start() has already moved step_ to kAdjustSent. Returning it unchanged makes
        // the outer RunStep store the same step and start nothing more.
        return {Start::kNothing, step_};
    }
    speedSwitch_ = false;
    Driver().Reset();
    form_.HighSpeedBRatioSet();
    return {Start::kNothing, Step::kReadImage};
}

clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::ReadImage(DriverError lastError)
{
    if (lastError != DriverError::kNone) {
        error_ = SequenceError::kDriverFailed;
        return {Start::kNothing, Step::kImageIn};
    }
    // The port must be open before the wake-up run, and the run must precede the read request.
    // StartStep repeats Prepare and Open for the request itself.
    Prepare();
    Open();
    SendFERun();
    return {Start::kCloneRead, Step::kImageIn};
}

// A driver error here leaves error() at kNone, as set when the read request was started; the cause
// is in the driver's lastError(). On success the resets bring the line back to 9600 for the
// wake-up run of the next step.
clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::ImageIn(DriverError lastError)
{
    if (lastError != DriverError::kNone)
        return {Start::kError, Step::kWakeAtLowSpeed};
    Driver().Reset();
    form_.Reset();
    return {Start::kNothing, Step::kWakeAtLowSpeed};
}

clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::WakeAtLowSpeed(DriverError lastError)
{
    if (lastError != DriverError::kNone)
        return {Start::kError, Step::kReady};
    Prepare();
    Open();
    SendFERun();
    return {Start::kStandby, Step::kReady};
}

// Called twice for each command: at kReady it starts the frame, and at kAdjustSent it judges the
// outcome.
clsCmcQcl3Sequence::Move clsCmcQcl3Sequence::AdjustCommand(DriverError lastError)
{
    if (step_ == Step::kReady)
        return {Start::kAdjust, Step::kAdjustSent};
    const Start start = lastError == DriverError::kNone ? Start::kStandby : Start::kError;
    if (speedSwitch_) {
        // The speed command of a Connect has ended: the Connect goes on where it stood.
        step_ = Step::kSwitchSpeed;
        operation_ = Operation::kConnect;
        resume_ = true;
    }
    return {start, Step::kReady};
}

} // namespace adj
