#pragma once
#include "adjust/clsCmcTick.h"
#include "adjust/profile/Common.h"

#include <string>

class clsCmcQcl3Drv;
class clsCmcRadio;
class frmCom;
class SequenceHost;

// Turns the adjust utility's requests into single frame exchanges of the frame driver: the
// Connect procedure (identify, check, switch to 38400 baud, read the image, back to 9600) and
// the adjust command (one E8 frame, with or without an answer). It never waits: each task()
// looks at the driver and, when it is idle, starts the next step.
//
// Sequencer errors: 1 wrong model code, 2 sub-model refused, 3 E1 byte 43 not 02, 4 the driver
// failed a Connect step (its lastError tells how).
class clsCmcQcl3Sequence {
public:
    enum Operation { kNone = 0, kConnect = 2, kAdjust = 4 };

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
    int operation() const { return operation_; }
    // Setting the operation clears the answer request.
    void set_Operation(int operation);
    void set_e8HexStrToSend(const std::string& text) { e8HexStrToSend_ = text; }
    void set_e8AnsRequired(bool on) { e8AnsRequired_ = on; }
    int comHoldReload() const { return comHoldReload_; }
    void set_comHoldReload(int ms);

    void start();
    bool OpRunning() const { return step_ != 0; }
    int error() const { return error_; }
    int step() const { return step_; }

    const ByteString& ansInfo() const;
    // Model and sub-model code of the E1 reply as four hex digits ("" when the reply is short).
    std::string ansNameM() const;
    std::string ansNameS() const;

    void task();

    frmCom& Form() { return form_; }
    clsCmcQcl3Drv& Driver();

private:
    void Prepare();
    void Open();
    void StartStep(int code);
    void CheckReply();
    void SendFERun();

    frmCom& form_;
    clsCmcRadio& radio_;
    SequenceHost& host_;
    int comPortNo_ = 1;
    int operation_ = kNone;
    int step_ = 0;
    std::string e8HexStrToSend_;
    bool e8AnsRequired_ = false;
    int comHoldReload_ = 0;
    clsCmcTick hold_;
    int error_ = 0;
    bool speedSwitch_ = false;
    int savedStep_ = 0;
    int savedOperation_ = 0;
    bool resume_ = false;
};
