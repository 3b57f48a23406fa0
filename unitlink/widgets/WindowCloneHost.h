#pragma once
#include "unitlink/UnitCloneHost.h"

#include <memory>

namespace unitlink {

class frmCloneProgress;

// The part of a unit programmer's clone host that shows the exchange's progress: the progress
// window, centred over MainWindow() (null: the screen), run through the platform's dialog
// runner while the exchange runs, and closed when it ends.
class WindowCloneHost : public UnitCloneHost {
public:
    WindowCloneHost();
    ~WindowCloneHost() override;
    WindowCloneHost(const WindowCloneHost&) = delete;
    WindowCloneHost& operator=(const WindowCloneHost&) = delete;

    void RunProgress(int barLeftTwips, int barMarginTwips) override;
    void ShowProgress(int value) override;
    void CloseProgress() override;

    // The progress window while an exchange shows it, else null.
    frmCloneProgress* Progress() const { return progress_.get(); }

private:
    std::unique_ptr<frmCloneProgress> progress_;
};

} // namespace unitlink
