/*
 * Cancels each printer set-up dialog without touching the printer and counts it, so that Verify
 * can report it.
 */
#include "platform/testing/PlainPrinterDialogService.h"

namespace platform {

bool PlainPrinterDialogService::SetUp(QPrinter&, QWidget*)
{
    ++shown_;
    return false;
}

std::string PlainPrinterDialogService::Verify() const
{
    if (shown_ == 0)
        return {};
    return std::to_string(shown_) + " printer set-up dialog(s) in a test that cannot print";
}

} // namespace platform
