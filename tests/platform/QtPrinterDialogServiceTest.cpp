// The real printer service: a system without an installed printer still prints, to a PDF file
// that the print dialog offers.
#include "platform/QtText.h"
#include "platform/widgets/QtPrinterDialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::QtPrinterDialogService;

// Once the print dialog is up: the items of its printer list, then the PDF file chosen with
// the path (or the dialog cancelled when the path is empty or there is no PDF item).
void AnswerTheDialog(QStringList& offered, const QString& path)
{
    QTimer::singleShot(0, [&offered, path] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        int pdf = -1;
        if (printers != nullptr) {
            for (int i = 0; i < printers->count(); ++i) {
                offered << printers->itemText(i);
                if (printers->itemText(i).contains(QLatin1String("PDF")))
                    pdf = i;
            }
        }
        if (path.isEmpty() || pdf < 0 || file == nullptr) {
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(pdf);
        file->setText(path);
        dialog->accept();
    });
}

TEST(QtPrinterDialogService, WithOrWithoutAnInstalledPrinterAPdfFileIsOffered)
{
    QtPrinterDialogService service;
    EXPECT_TRUE(service.HasPrinter());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    QStringList offered;
    AnswerTheDialog(offered, path);
    ASSERT_TRUE(service.SetUp(printer, nullptr));
    EXPECT_TRUE(offered.filter(QStringLiteral("PDF")).size() == 1) << offered.join(", ").toStdString();
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), path);

    // Cancel is no choice.
    AnswerTheDialog(offered, QString());
    EXPECT_FALSE(service.SetUp(printer, nullptr));
}

} // namespace
