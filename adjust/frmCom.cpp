/*
 * Runs a serial link from a periodic heartbeat: received bytes go to the qcl3D driver, then the
 * driver and the host each take a turn, and an error closes the port. A receive event runs the
 * same heartbeat without waiting for the timer. Apply prepares the closed port, and set_comOpen
 * later opens it with the chosen number and speed.
 */
#include "adjust/frmCom.h"

#include "adjust/Common.h"
#include "adjust/frmComHost.h"

#include <string>

namespace adj {

frmCom::frmCom() : timSolid_(platform::Timers().Create())
{
    profMain.SetCurrentPath();
    profMain.Name = std::string("KlonraADJ") + ".rs";
    profMain.Section = kAdjTitle;
    MsCom.OnComm = [this] { OnComm(); };
    timSolid_->SetHandler([this] { Heartbeat(); });
    Reset();
}

frmCom::~frmCom()
{
    Unload();
}

// Also puts the port number back to 1, so set_comPortNum must come after Reset or
// HighSpeedBRatioSet, not before.
void frmCom::Apply(int baud, int threshold)
{
    MsCom.SetPortOpen(false);
    comBaud_ = baud;
    comPortNum_ = 1;
    MsCom.DTREnable = true;
    MsCom.RTSEnable = true;
    MsCom.InBufferSize = 32760;
    MsCom.OutBufferSize = 1024;
    MsCom.InputLen = 0;
    MsCom.RThreshold = threshold;
    MsCom.SThreshold = 0;
    errCannotOpen = false;
    openError.clear();
    errOverflow = false;
}

void frmCom::Reset()
{
    Apply(9600, 1);
}

void frmCom::HighSpeedBRatioSet()
{
    // With this threshold an answer shorter than 1024 bytes raises no receive event; the timer's
    // heartbeat picks it up.
    Apply(38400, 1024);
}

void frmCom::set_comOpen(bool open)
{
    if (open && !MsCom.PortOpen()) {
        // Number and speed are handed over only while the port is closed; a change made on an open
        // port waits for the next opening.
        MsCom.CommPort = comPortNum_;
        MsCom.Settings = std::to_string(comBaud_) + ",N,8,1";
    }
    MsCom.DiscardOutput(); // only what has not gone to the device yet
    // Must be read before the port is switched below, or a fresh opening would look like a line
    // that stayed open.
    const bool stays = open && MsCom.PortOpen();
    bool failed = false;
    if (MsCom.PortOpen() != open)
        failed = !MsCom.SetPortOpen(open);
    if (failed && open) {
        openError = MsCom.ErrorString();
        MsCom.SetPortOpen(false);
        errCannotOpen = true;
    }
    // On a line that stays open, a frame the radio is sending meanwhile must come whole: it may
    // be the answer that shows the answers went out of step.
    if (stays)
        qcl3D.ResetExchange();
    else
        qcl3D.Reset();
}

void frmCom::set_comPortNum(int port)
{
    // A number outside 1 to 10, such as 0 or 11, leaves the previous choice in force.
    if (port >= 1 && port <= 10)
        comPortNum_ = port;
}

bool frmCom::totalError() const
{
    return qcl3D.nowError() != DriverError::kNone || errOverflow || errCannotOpen;
}

void frmCom::saveData(clsCmcProfileIO& profile)
{
    if (host_ != nullptr)
        host_->saveData(profile);
}

void frmCom::loadData(clsCmcProfileIO& profile)
{
    if (host_ != nullptr)
        host_->loadData(profile);
}

void frmCom::EnableTimer(bool on)
{
    if (on)
        timSolid_->Start(kHeartbeatMs);
    else
        timSolid_->Stop();
}

void frmCom::Unload()
{
    MsCom.SetPortOpen(false);
    timSolid_->Stop();
}

void frmCom::Heartbeat()
{
    // A timer tick or receive event during a running heartbeat is dropped; its bytes stay in the
    // port's buffer for the next one.
    if (inHeartbeat_)
        return;
    inHeartbeat_ = true;
    if (MsCom.InBufferCount() > 0)
        qcl3D.read(MsCom.Input());
    // Nothing may be sent for a long time (no key pressed): the box must not wait for it.
    if (comOpen() && MsCom.Gone())
        qcl3D.PortFailed();
    // The driver goes before the host, so the host's step already sees what the new bytes led to.
    qcl3D.task();
    if (host_ != nullptr)
        host_->task();
    if (totalError() && host_ != nullptr)
        host_->MsgBoxCloneErr();
    // Tested again because the host may have cleared the error meanwhile.
    if (totalError() && comOpen())
        MsCom.SetPortOpen(false);
    inHeartbeat_ = false;
}

void frmCom::OnComm()
{
    switch (MsCom.CommEvent()) {
    case platform::MSComm::comEvReceive:
        if (MsCom.InBufferCount() > 0)
            Heartbeat();
        break;
    case platform::MSComm::comEventRxOver:
        // The next heartbeat reports this through totalError.
        errOverflow = true;
        MsCom.SetPortOpen(false);
        break;
    case platform::MSComm::comEventBreak:
    case platform::MSComm::comEventCTSTO:
    case platform::MSComm::comEventDSRTO:
    case platform::MSComm::comEventFrame:
    case platform::MSComm::comEventOverrun:
    case platform::MSComm::comEventCDTO:
    case platform::MSComm::comEventRxParity:
    case platform::MSComm::comEventTxFull:
    case platform::MSComm::comEventDCB:
        // Line faults drop the bytes collected so far but leave the port open.
        qcl3D.ClearRxBuffer();
        break;
    default:
        break;
    }
}

} // namespace adj
