#include "platform/widgets/QtPrinterDialogService.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

bool QtPrinterDialogService::HasPrinter()
{
    // Besides the installed printers, Qt's print dialog offers printing to a PDF file, which
    // Qt writes itself: a system without an installed printer still prints.
    return true;
}

bool QtPrinterDialogService::SetUp(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    // The PDF file choice, which is all a system without a printer has.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Whole sheets only: the pages of a sheet are known only while it prints.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
