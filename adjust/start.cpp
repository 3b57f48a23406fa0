#include "adjust/start.h"

#include "adjust/Common.h"

AdjustProgram::AdjustProgram() = default;

bool AdjustProgram::RefuseSecondInstance(const platform::SingleInstance& instance)
{
    if (instance.IsFirst())
        return false;
    MsgBoxTitled(kAlreadyRunning);
    return true;
}

AdjustProgram::~AdjustProgram()
{
    Shutdown();
}

bool AdjustProgram::Start()
{
    radio_.radioNameM = "2622";
    radio_.radionameS = "0100";
    form_.set_comPortNum(1);
    form_.set_comBaud(9600);
    form_.qcl3D.Reset();
    form_.Reset();

    window_ = std::make_unique<frmMain>(form_, radio_);
    form_.SetHost(window_.get());
    if (!window_->LoadWindow()) {
        MsgBoxTitled("Cannot read 'Const.ini'.");
        Shutdown();
        return false;
    }
    form_.loadData(form_.profMain);
    settingsLoaded_ = true;
    form_.EnableTimer(true);
    return true;
}

void AdjustProgram::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    // Settings that were never loaded are not written over the user's.
    if (settingsLoaded_)
        form_.AllOver();
    else
        form_.set_comOpen(false);
    form_.Unload();
    form_.SetHost(nullptr);
}
