/*
 * Passes timer ticks and serial receive overflows on to the callbacks the program sets, skipping
 * those left empty.
 */
#include "unitlink/frmCom.h"

#include "unitlink/UnitCloneHost.h"

namespace unitlink {

frmCom::frmCom(UnitCloneHost& host, int tickMs) : host_(host), tickMs_(tickMs), timSolid_(platform::Timers().Create())
{
    MsCom.OnComm = [this] { OnComm(); };
    timSolid_->SetHandler([this] {
        if (OnTick)
            OnTick();
    });
}

frmCom::~frmCom()
{
    Unload();
}

void frmCom::Reset()
{
    comPort_ = 1;
    COMst();
}

void frmCom::COMst()
{
    host_.ShowComPort(comPort_);
}

void frmCom::saveData()
{
    if (OnSaveData)
        OnSaveData(Profile);
}

void frmCom::Load()
{
    // A repeated Load leaves the running timer alone; Unload clears the flag, so a later Load can
    // start it again.
    if (loaded_)
        return;
    loaded_ = true;
    timSolid_->Start(tickMs_);
}

void frmCom::Unload()
{
    timSolid_->Stop();
    MsCom.SetPortOpen(false);
    loaded_ = false;
}

void frmCom::OnComm()
{
    if (MsCom.CommEvent() == platform::MSComm::comEventRxOver && OnOverflow)
        OnOverflow();
}

} // namespace unitlink
