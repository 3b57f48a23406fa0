#pragma once
#include "adjust/Qcl3Port.h"
#include "adjust/clsCmcQcl3Drv.h"
#include "adjust/profile/clsCmcProfileIO.h"
#include "platform/MSComm.h"
#include "platform/Timer.h"

#include <memory>
#include <string>

namespace adj {

class frmComHost;

// The adjust utility's serial port and heartbeat: hosts the serial control and the 50 ms timer
// that runs everything (received bytes to the frame driver, the driver's time-outs, the main
// window's task, the error check). Owns the frame driver and the settings profile
// (KlonraADJ.rs in the program folder).
class frmCom final : public Qcl3Port {
public:
    static constexpr int kHeartbeatMs = 50;

    frmCom();
    ~frmCom() override;
    frmCom(const frmCom&) = delete;
    frmCom& operator=(const frmCom&) = delete;

    // The main window (not owned); until it is set the heartbeat only feeds the driver.
    void SetHost(frmComHost* host) { host_ = host; }

    // Port closed; 9600 (38400) baud, port 1, DTR and RTS on, buffers 32760 and 1024,
    // receive threshold 1 (1024); both error flags cleared.
    void Reset();
    void HighSpeedBRatioSet();

    bool comOpen() const { return MsCom.PortOpen(); }
    // Opens or closes the port: the port number and settings text are set when a closed port
    // opens; unsent output is discarded; a failed opening sets errCannotOpen; the driver is
    // reset in every case, though on a port that was open already a frame being received is
    // kept.
    void set_comOpen(bool open);
    bool comSendEnable() override { return comOpen(); }
    int OutBufferCount() override { return MsCom.OutBufferCount(); }
    bool Output(const ByteString& bytes) override
    {
        MsCom.Output(bytes);
        return !MsCom.Gone();
    }

    int comPortNum() const { return comPortNum_; }
    // Only 1 to 10 are taken.
    void set_comPortNum(int port);
    int comBaud() const { return comBaud_; }
    void set_comBaud(int baud) { comBaud_ = baud; }

    bool errCannotOpen = false;
    std::string openError; // with errCannotOpen: the device path and the system's reason
    bool errOverflow = false;
    bool totalError() const;

    // The settings are the main window's: these hand it the profile (profMain for all of them).
    void saveData(clsCmcProfileIO& profile);
    void loadData(clsCmcProfileIO& profile);

    void EnableTimer(bool on);
    // Closes the port and stops the timer.
    void Unload();

    // One heartbeat: received bytes to the driver, its task, the main window's task, the
    // error check. A heartbeat that comes while one runs (a modal box's loop) is skipped. A
    // line that hung up ends things as a failed write does, whether or not a frame was out.
    void Heartbeat();

    platform::MSComm MsCom;
    clsCmcQcl3Drv qcl3D{*this};
    clsCmcProfileIO profMain;

private:
    void Apply(int baud, int threshold);
    void OnComm();

    int comPortNum_ = 1;
    int comBaud_ = 9600;
    frmComHost* host_ = nullptr;
    std::unique_ptr<platform::Timer> timSolid_;
    bool inHeartbeat_ = false;
};

} // namespace adj
