/*
 * Keeps a progress window alive for one RunProgress call; updates and closing do nothing outside
 * it.
 */
#include "unitlink/widgets/WindowCloneHost.h"

#include "platform/widgets/DialogRunner.h"
#include "unitlink/widgets/frmCloneProgress.h"

namespace unitlink {

WindowCloneHost::WindowCloneHost() = default;

// Defined here, where frmCloneProgress is complete, as unique_ptr needs to delete it.
WindowCloneHost::~WindowCloneHost() = default;

void WindowCloneHost::RunProgress(int barLeftTwips, int barMarginTwips)
{
    progress_ = std::make_unique<frmCloneProgress>(MainWindow(), barLeftTwips, barMarginTwips);
    platform::Dialogs().Run(*progress_);
    progress_.reset();
}

void WindowCloneHost::ShowProgress(int value)
{
    if (progress_ != nullptr)
        progress_->setValue(value);
}

void WindowCloneHost::CloseProgress()
{
    // Ends the dialog only; RunProgress frees it after Run returns.
    if (progress_ != nullptr)
        progress_->Unload();
}

} // namespace unitlink
