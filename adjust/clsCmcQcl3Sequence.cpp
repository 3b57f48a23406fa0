#include "adjust/clsCmcQcl3Sequence.h"

#include "adjust/Common.h"
#include "adjust/SequenceHost.h"
#include "adjust/clsCmcQcl3Drv.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"

namespace {

// Start codes of frame steps.
constexpr int kStartIdentify = 1;
constexpr int kStartCloneRead = 2;
constexpr int kStartAdjust = 4;
constexpr int kStartError = 5;
constexpr int kStartStandby = 6;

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
    savedStep_ = 0;
    savedOperation_ = 0;
    resume_ = false;
    Standby();
}

void clsCmcQcl3Sequence::Standby()
{
    operation_ = kNone;
    step_ = 0;
    e8HexStrToSend_.clear();
}

void clsCmcQcl3Sequence::easyReset(int port)
{
    Reset();
    comPortNo_ = port;
}

void clsCmcQcl3Sequence::set_Operation(int operation)
{
    operation_ = operation;
    e8AnsRequired_ = false;
}

void clsCmcQcl3Sequence::easyCloneRead()
{
    set_Operation(kConnect);
    start();
}

void clsCmcQcl3Sequence::easySendE8NoAnswer(const std::string& hexText)
{
    set_Operation(kAdjust);
    e8HexStrToSend_ = hexText;
    start();
}

void clsCmcQcl3Sequence::easySendE8ReqAnswer(const std::string& hexText)
{
    set_Operation(kAdjust);
    e8HexStrToSend_ = hexText;
    e8AnsRequired_ = true;
    start();
}

void clsCmcQcl3Sequence::set_comHoldReload(int ms)
{
    comHoldReload_ = ms;
    hold_.set_counter(ms);
}

void clsCmcQcl3Sequence::start()
{
    step_ = 0;
    task();
}

const ByteString& clsCmcQcl3Sequence::ansInfo() const
{
    return form_.qcl3D.ansInfo();
}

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

void clsCmcQcl3Sequence::Prepare()
{
    Driver().set_lastError(0);
    error_ = 0;
    form_.set_comPortNum(comPortNo_);
}

void clsCmcQcl3Sequence::Open()
{
    form_.set_comOpen(true);
}

void clsCmcQcl3Sequence::SendFERun()
{
    // Int(speed x 10 / 10000 + 1 + 0.5): 39 at 38400, 11 at 9600.
    const int count = static_cast<int>(form_.comBaud() * 10 / 10000.0 + 1 + 0.5);
    Driver().SendFE(count);
}

void clsCmcQcl3Sequence::StartStep(int code)
{
    switch (code) {
    case kStartIdentify:
        Prepare();
        Open();
        Driver().set_workMode(clsCmcQcl3Drv::kIdentify);
        Driver().ClearAnsInfo(); // a refused send must not leave an earlier reply to be checked
        Driver().Send(HexToBytes("E0" + radio_.radioNameM + "0000"));
        break;
    case kStartCloneRead:
        Prepare();
        Open();
        Driver().set_workMode(clsCmcQcl3Drv::kCloneRead);
        Driver().set_myEep(&radio_.eepImage());
        Driver().Send(HexToBytes("E2" + radio_.radioNameM + radio_.radionameS));
        break;
    case kStartAdjust:
        Prepare();
        Open();
        Driver().set_workMode(clsCmcQcl3Drv::kAdjust);
        Driver().set_waitAnswer(e8AnsRequired_);
        Driver().set_retryCount(kAdjustResends);
        Driver().Send(HexToBytes("E8" + radio_.radioNameM + radio_.radionameS + e8HexStrToSend_));
        break;
    case kStartStandby:
        step_ = 0;
        Standby();
        break;
    default:
        break;
    }
}

void clsCmcQcl3Sequence::CheckReply()
{
    if (ansNameM() != radio_.radioNameM)
        error_ = 1;
    const ByteString& info = ansInfo();
    if (info.size() < 43 || ByteToHex(info[42]) != "02")
        error_ = 3;
    const std::string nameS = ansNameS();
    if (!nameS.empty() && host_.RigOpFunc_CheckSubNameLegal(nameS))
        radio_.radionameS = nameS;
    else
        error_ = 2;
}

void clsCmcQcl3Sequence::task()
{
    const bool busy = operation_ != kNone;
    if (operation_ != kNone && !Driver().Running()) {
        int c = 0;
        const int lastError = Driver().lastError();
        const int step = step_; // the nested speed command moves step_ under us
        if (operation_ == kConnect) {
            switch (step) {
            case 0:
                c = kStartIdentify;
                break;
            case 1:
                if (lastError != 0)
                    error_ = 4;
                else
                    CheckReply();
                break;
            case 2:
                if (lastError != 0) {
                    error_ = 4;
                } else if (!speedSwitch_) {
                    savedStep_ = step;
                    savedOperation_ = operation_;
                    speedSwitch_ = true;
                    // Runs at once as a nested adjust command; it comes back here two ticks later.
                    easySendE8NoAnswer("01" + ByteToAsciiHex(15));
                } else {
                    speedSwitch_ = false;
                    Driver().Reset();
                    form_.HighSpeedBRatioSet();
                }
                break;
            case 3:
                if (lastError != 0) {
                    error_ = 4;
                } else {
                    Prepare();
                    Open();
                    SendFERun();
                    c = kStartCloneRead;
                }
                break;
            case 4:
                if (lastError != 0) {
                    c = kStartError;
                } else {
                    Driver().Reset();
                    form_.Reset();
                }
                break;
            default:
                if (lastError != 0) {
                    c = kStartError;
                } else {
                    Prepare();
                    Open();
                    SendFERun();
                    c = kStartStandby;
                }
                break;
            }
            if (step >= 1 && step <= 3 && error_ != 0)
                c = kStartError;
        } else if (operation_ == kAdjust) {
            if (step == 0) {
                c = kStartAdjust;
            } else {
                c = lastError == 0 ? kStartStandby : kStartError;
                if (speedSwitch_) {
                    step_ = savedStep_;
                    operation_ = savedOperation_;
                    resume_ = true;
                }
            }
        }

        if (c == kStartError)
            host_.MsgBoxCloneErr(*this);
        if (resume_) {
            resume_ = false;
        } else {
            ++step_;
            if (c == kStartError)
                c = kStartStandby;
            if (c != 0)
                StartStep(c);
        }
    }

    if (busy)
        hold_.set_counter(comHoldReload_);
    else if (comHoldReload_ > 0 && hold_.counter() == 0 && form_.comOpen())
        Reset();
}
