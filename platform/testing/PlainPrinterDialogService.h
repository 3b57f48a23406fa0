#pragma once
#include "platform/PrinterDialogService.h"

#include <string>

namespace platform {

// Printers for tests that do not print and link no printing library: the system has a printer
// unless the test says otherwise, and a set-up dialog, which only printing tests may bring up,
// is cancelled and recorded.
class PlainPrinterDialogService final : public PrinterDialogService {
public:
    bool HasPrinter() override { return hasPrinter_; }
    bool SetUp(QPrinter& printer, QWidget* owner) override;

    void SetHasPrinter(bool has) { hasPrinter_ = has; }
    int Shown() const { return shown_; }
    // Empty when no set-up dialog came up; else what is wrong.
    std::string Verify() const;

private:
    bool hasPrinter_ = true;
    int shown_ = 0;
};

} // namespace platform
