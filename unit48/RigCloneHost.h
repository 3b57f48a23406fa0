#pragma once
#include "unitlink/widgets/WindowCloneHost.h"

namespace xu48 {

class clsRig_Master;
class frmMain;

// The clone exchange's view of the XU-48 programmer: a write sends Edit_Image as it stands, a
// complete read becomes the reference image (normalised) and the working copy, shown at once
// and marked edited, so that closing or reading again asks first.
class RigCloneHost final : public unitlink::WindowCloneHost {
public:
    explicit RigCloneHost(clsRig_Master& master) : master_(master) {}

    // The window that shows the port and centres the progress window; none until it exists.
    void SetWindow(frmMain* window) { window_ = window; }

    std::vector<std::uint8_t> ImageToWrite() override;
    void TakeReadImage(const std::vector<std::uint8_t>& bytes) override;
    bool IsEdited() override;
    std::string AccessCodeText() override;
    QWidget* MainWindow() override;
    void ShowComPort(int port) override;

private:
    clsRig_Master& master_;
    frmMain* window_ = nullptr;
};

} // namespace xu48
