#pragma once
#include "adjust/profile/clsCmcProfileIO.h"
#include "platform/SingleInstance.h"
#include "unit48/RigCloneHost.h"
#include "unit48/clsRig_Master.h"
#include "unit48/frmMain.h"
#include "unitlink/clsCmcClone.h"

#include <memory>

namespace xu48 {

// The XU-48 programmer's objects: the unit image, the settings profile and the main window,
// built and taken down in the order the program needs them.
class XU48Program {
public:
    static constexpr const char* kMutexName = "Ovek Klonra XU48 Exclusive Mutex";
    static constexpr const char* kProfileName = "KlonraXU48.ini";

    XU48Program();
    ~XU48Program();
    XU48Program(const XU48Program&) = delete;
    XU48Program& operator=(const XU48Program&) = delete;

    // True, after the message, when another instance holds the program's lock.
    static bool RefuseSecondInstance(const platform::SingleInstance& instance);

    // Builds the window (hidden) and marks port 1, the access code, the settings and the
    // default image. The
    // profile's folder and name are those set before (the program folder and kProfileName
    // unless a caller changed them).
    void Start();
    // The serial form writes the settings (only after they were loaded).
    void Shutdown();

    // The unit's default access code from the settings ("OPTION", "DefaultAccessCode": five
    // decimal digits); the built-in code when the key is missing or holds anything else. The
    // key is only read, never written, so the code is never copied into the file.
    static clsRig_Master::AccessDigits LoadDefaultAccessCode(clsCmcProfileIO& profile);

    clsRig_Master& Master() { return master_; }
    // The settings profile, kept by the serial form.
    clsCmcProfileIO& Profile() { return clone_.Com().Profile; }
    unitlink::clsCmcClone& Clone() { return clone_; }
    frmMain& Window() { return *window_; }

private:
    clsRig_Master master_;
    RigCloneHost host_{master_};
    unitlink::clsCmcClone clone_;
    std::unique_ptr<frmMain> window_;
    bool settingsLoaded_ = false;
};

// The whole program: refuses a second instance, starts, shows the window and runs until it is
// closed, then writes the settings. Needs the QApplication; returns the exit code.
int Main();

// The message of a second instance.
inline constexpr const char* kAlreadyRunning =
    "Cannot execute Klonra-XU48 repeatedly.\r\nKlonra-XU48 is already executing.";

} // namespace xu48
