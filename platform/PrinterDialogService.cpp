/*
 * Holds the printer dialog service of the process in a slot whose built-in default reports no
 * printer and declines every set-up.
 */
#include "platform/PrinterDialogService.h"

#include "platform/ServiceSlot.h"

namespace platform {
namespace {

class NoPrinterService final : public PrinterDialogService {
public:
    bool HasPrinter() override { return false; }
    bool SetUp(QPrinter&, QWidget*) override { return false; }
};

NoPrinterService g_noPrinter;
// constinit guarantees initialization at compile time, so the slot is usable even from dynamic
// initializers in other source files.
constinit ServiceSlot<PrinterDialogService> g_slot{g_noPrinter};

} // namespace

PrinterDialogService& PrinterDialogs()
{
    return g_slot.Get();
}

void SetPrinterDialogService(PrinterDialogService* service)
{
    g_slot.Install(service);
}

void SetDefaultPrinterDialogService(PrinterDialogService* service)
{
    g_slot.SetDefault(service);
}

} // namespace platform
