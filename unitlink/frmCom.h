#pragma once
#include "adjust/profile/clsCmcProfileIO.h"
#include "platform/MSComm.h"
#include "platform/Timer.h"

#include <functional>
#include <memory>

namespace unitlink {

class UnitCloneHost;

// The hidden serial form of the unit programmers: hosts the serial control and the poll timer
// timSolid, and keeps the COM port number of the next exchange and the program's settings
// profile (the program names its file). The timer starts when the form
// loads (the first exchange) and runs until it unloads; each tick is one step of the exchange.
class frmCom final {
public:
    frmCom(UnitCloneHost& host, int tickMs);
    ~frmCom();
    frmCom(const frmCom&) = delete;
    frmCom& operator=(const frmCom&) = delete;

    int Com_Port() const { return comPort_; }
    void set_Com_Port(int port) { comPort_ = port; }
    // Line speed of the next exchange (9600 unless the program sets another).
    int Com_Speed() const { return comSpeed_; }
    void set_Com_Speed(int baud) { comSpeed_ = baud; }
    // Port 1, shown in the host's COM menu and tool bar.
    void Reset();
    void COMst();
    // Hands Profile to OnSaveData, which writes the program's settings.
    void saveData();

    void Load();
    void Unload();
    bool Loaded() const { return loaded_; }
    int TickMs() const { return tickMs_; }

    platform::MSComm MsCom;
    clsCmcProfileIO Profile;
    std::function<void(clsCmcProfileIO&)> OnSaveData;
    std::function<void()> OnTick;     // every tick of timSolid
    std::function<void()> OnOverflow; // the receive buffer overflowed (event 1008)

private:
    void OnComm();

    UnitCloneHost& host_;
    const int tickMs_;
    int comPort_ = 1;
    int comSpeed_ = 9600;
    bool loaded_ = false;
    std::unique_ptr<platform::Timer> timSolid_;
};

} // namespace unitlink
