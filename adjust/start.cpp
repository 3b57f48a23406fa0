/*
 * Takes the adjust utility from the single-instance check to its exit code. Main shows the window
 * only after Start has succeeded, since a failed Start has already shut everything down. Shutdown
 * can be reached from Main, from Start and from the destructor, and does its work once.
 */
#include "adjust/start.h"

#include "adjust/Common.h"

#include <QApplication>

namespace adj {

int Main()
{
    platform::SingleInstance instance(AdjustProgram::kMutexName);
    if (AdjustProgram::RefuseSecondInstance(instance))
        return 0;
    AdjustProgram program;
    if (!program.Start())
        return 0;
    program.Window().show();
    const int code = QApplication::exec();
    program.Shutdown();
    return code;
}

void saveAllData(frmCom& form)
{
    form.saveData(form.profMain);
}

void loadAllData(frmCom& form)
{
    form.loadData(form.profMain);
}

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
    loadAllData(form_);
    // Set only after loading, so the shutdown after a failed window load saves nothing.
    settingsLoaded_ = true;
    form_.EnableTimer(true);
    return true;
}

void AdjustProgram::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    form_.set_comOpen(false);
    // Settings that were never loaded are not written over the user's.
    if (settingsLoaded_)
        saveAllData(form_);
    form_.Unload();
    // form_ is declared before window_ and so outlives it; clearing the host leaves no pointer to
    // a destroyed window.
    form_.SetHost(nullptr);
}

} // namespace adj
