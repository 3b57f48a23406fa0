#pragma once

class clsCmcProfileIO;

namespace adj {

// What the serial form asks of the main window: its per-tick task, the error message for the
// current error state, and the settings.
class frmComHost {
public:
    virtual ~frmComHost() = default;
    virtual void task() = 0;
    virtual void MsgBoxCloneErr() = 0;
    virtual void saveData(clsCmcProfileIO& profile) = 0;
    virtual void loadData(clsCmcProfileIO& profile) = 0;
};

} // namespace adj
