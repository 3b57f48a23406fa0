#pragma once
#include "platform/PrinterDialogService.h"

namespace platform {

// The real printers on QPrintDialog, which lists the installed ones and a PDF file.
class QtPrinterDialogService final : public PrinterDialogService {
public:
    bool HasPrinter() override;
    bool SetUp(QPrinter& printer, QWidget* owner) override;
};

} // namespace platform
