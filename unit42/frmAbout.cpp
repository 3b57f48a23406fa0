/*
 * Builds the About box in its constructor: an icon beside the text and an OK button that closes
 * the dialog through accept.
 */
#include "unit42/frmAbout.h"

#include "unit42/PlaceOver.h"
#include "unit42/UnitDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace xu42 {

frmAbout::frmAbout(QWidget* mainWindow) : QDialog(mainWindow)
{
    setWindowTitle(QString("About ") + UnitDocument::kProduct);
    auto* icon = new QLabel(this);
    icon->setObjectName("imgAbout_Icon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    text_ = new QLabel(QString(UnitDocument::kProduct) + " Rev.2.0\nProgrammer of the XU-42 option unit", this);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    // The order matters: the layout sets the size from the finished contents, setFixedSize then
    // freezes it, and PlaceOver comes last so that it works with the final size.
    adjustSize();
    setFixedSize(size());
    PlaceOver(*this, mainWindow);
}

} // namespace xu42
