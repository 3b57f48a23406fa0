#include "platform/widgets/QtPrinterDialogService.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

bool QtPrinterDialogService::HasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool QtPrinterDialogService::SetUp(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    // Whole sheets only: the pages of a sheet are known only while it prints.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
