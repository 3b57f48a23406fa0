#include "platform/PrinterDialogService.h"

namespace platform {
namespace {

class NoPrinterService final : public PrinterDialogService {
public:
    bool HasPrinter() override { return false; }
    bool SetUp(QPrinter&, QWidget*) override { return false; }
};

NoPrinterService g_noPrinter;
PrinterDialogService* g_default = &g_noPrinter;
PrinterDialogService* g_service = nullptr;

} // namespace

PrinterDialogService& PrinterDialogs()
{
    return g_service != nullptr ? *g_service : *g_default;
}

void SetPrinterDialogService(PrinterDialogService* service)
{
    g_service = service;
}

void SetDefaultPrinterDialogService(PrinterDialogService* service)
{
    g_default = service != nullptr ? service : &g_noPrinter;
}

} // namespace platform
