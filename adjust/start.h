#pragma once
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"
#include "adjust/frmMain.h"
#include "platform/SingleInstance.h"

#include <memory>

namespace adj {

// The adjust utility's objects: the serial form, the radio identity and the main window, built
// and taken down in the order the program needs them.
class AdjustProgram {
public:
    static constexpr const char* kMutexName = "Ovek Klonra ADJ Exclusive Mutex";

    AdjustProgram();
    ~AdjustProgram();

    // True, after the message, when another instance holds the program's lock.
    static bool RefuseSecondInstance(const platform::SingleInstance& instance);

    // Sets the identity and the port, builds and loads the window, loads the settings and
    // starts the heartbeat; the window is not shown yet. False (after the message and the
    // shutdown) when "Const.ini" cannot be read, and the program should end.
    bool Start();
    // Closes the port, saves the settings (only those that were loaded), stops the timer.
    void Shutdown();

    frmCom& Form() { return form_; }
    clsCmcRadio& Radio() { return radio_; }
    frmMain& Window() { return *window_; }

private:
    frmCom form_;
    clsCmcRadio radio_;
    std::unique_ptr<frmMain> window_;
    bool settingsLoaded_ = false;
    bool shutDown_ = false;
};

// The whole program: refuses a second instance, starts, shows the window and runs until it is
// closed, then shuts down. Needs the QApplication; returns the exit code.
int Main();

// All settings of the program, through the serial form's profile.
void saveAllData(frmCom& form);
void loadAllData(frmCom& form);

// The message of a second instance.
inline constexpr const char* kAlreadyRunning =
    "Cannot execute Klonra ADJ Rev.1.0 repeatedly.\r\nKlonra ADJ Rev.1.0 is already executing.";

} // namespace adj
