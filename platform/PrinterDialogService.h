#pragma once

class QPrinter;
class QWidget;

namespace platform {

// The system's printers as the programs see them: whether there is one at all, and the modal
// printer set-up dialog. Every printer dialog of the suite goes through this service, so that
// tests can script the choice (and print to a file).
class PrinterDialogService {
public:
    virtual ~PrinterDialogService() = default;
    // Whether the system has anything to print on: an installed printer, or a PDF file
    // that the set-up dialog offers.
    virtual bool HasPrinter() = 0;
    // Shows the set-up dialog for the printer over the owner (may be none); false when the
    // user cancelled. On acceptance the printer holds the chosen device and settings.
    virtual bool SetUp(QPrinter& printer, QWidget* owner) = 0;
};

// The service in use by the process: the one a test set, else the default. The built-in
// default, for programs before they install the widget services, knows no printer and
// cancels every dialog. SetPrinterDialogService(nullptr) returns to the default; a service
// set must outlive its use.
PrinterDialogService& PrinterDialogs();
void SetPrinterDialogService(PrinterDialogService* service);
void SetDefaultPrinterDialogService(PrinterDialogService* service);

} // namespace platform
