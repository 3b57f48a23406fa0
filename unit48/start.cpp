/*
 * Runs the program from the single-instance check to the final save of settings. Main builds an
 * XU48Program, whose Start creates the window, connects its dialogs to the master's data, loads
 * the settings and then fills the pages from the default image. The window is shown only after
 * that, and Shutdown saves once the event loop ends. The flag settingsLoaded_ ties the two ends
 * together, so saving happens at most once for each completed Start.
 */
#include "unit48/start.h"

#include "unit48/Common.h"
#include "unit48/frmAbout.h"
#include "unit48/frmGloval.h"
#include "unit48/frmGroupCode.h"
#include "unit48/frmPassword.h"
#include "unit48/Rig_Table.h"

#include <QApplication>

#include <algorithm>

namespace xu48 {

int Main()
{
    // Declared before the program, so it is destroyed after it and spans the whole run, including
    // the last save.
    platform::SingleInstance instance(XU48Program::kMutexName);
    if (XU48Program::RefuseSecondInstance(instance))
        return 0;
    XU48Program program;
    program.Start();
    program.Window().show();
    const int code = QApplication::exec();
    program.Shutdown();
    return code;
}

XU48Program::XU48Program() : clone_(host_, unitlink::Xu48CloneConfig())
{
    clsCmcProfileIO& profile = clone_.Com().Profile;
    profile.SetCurrentPath();
    profile.Name = kProfileName;
    profile.Section = "Klonra-XU48";
}

XU48Program::~XU48Program()
{
    // Saves while window_ and the OnSaveData callback are still in place; after a normal exit Main
    // has already done this and the call does nothing.
    Shutdown();
    host_.SetWindow(nullptr);
    clone_.Com().OnSaveData = nullptr;
}

bool XU48Program::RefuseSecondInstance(const platform::SingleInstance& instance)
{
    if (instance.IsFirst())
        return false;
    xu48::MsgBoxTitled(kAlreadyRunning);
    return true;
}

void XU48Program::Start()
{
    window_ = std::make_unique<frmMain>(master_, clone_);
    host_.SetWindow(window_.get());
    window_->OnGroupCode = [](QWidget& owner, frmMain::GroupEntry& entry) { frmGroupCode::Open(&owner, entry); };
    window_->OnAbout = [](QWidget& owner) { frmAbout::Open(&owner); };
    window_->OnGlobal = [this](QWidget& owner) { frmGloval::Open(&owner, master_.Edit_Image); };
    // The dialog gets Pass_Digits by reference, so OK changes the master's code directly.
    window_->OnPassword = [this](QWidget& owner) { frmPassword::Open(&owner, master_.Pass_Digits); };
    unitlink::frmCom& com = clone_.Com();
    com.OnSaveData = [this](clsCmcProfileIO& profile) { window_->saveData(profile); };
    com.Reset();
    master_.SetDefaultAccessCode(LoadDefaultAccessCode(com.Profile));
    master_.Password_Initial();
    master_.Edit_Initialize();
    com.Reset();
    window_->loadData(com.Profile);
    com.COMst();
    // Set only once loadData and COMst have returned; an exception before this point leaves
    // Shutdown with nothing to save.
    settingsLoaded_ = true;
    Rig_Table::Default_Image(master_);
    master_.Data_Set();
    master_.Group_Disp_Set();
}

void XU48Program::Shutdown()
{
    // Settings that were never loaded are not written over the user's.
    if (settingsLoaded_ && window_)
        clone_.Com().saveData();
    settingsLoaded_ = false;
}

clsRig_Master::AccessDigits XU48Program::LoadDefaultAccessCode(clsCmcProfileIO& profile)
{
    clsRig_Master::AccessDigits digits = clsRig_Master::kBuiltInAccessCode;
    // The section stays "OPTION" after the return, so later profile access must not assume the
    // earlier one.
    profile.Section = "OPTION";
    ProfileValue text = std::string();
    if (!profile.loadData("DefaultAccessCode", text, ProfileValue(std::string())))
        return digits;
    const std::string& code = std::get<std::string>(text);
    // All or nothing: "1234" or "12a45" returns the built-in code whole, while "90210" gives 9, 0,
    // 2, 1, 0.
    if (code.size() != digits.size() ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return digits;
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = static_cast<std::uint8_t>(code[i] - '0');
    return digits;
}

} // namespace xu48
