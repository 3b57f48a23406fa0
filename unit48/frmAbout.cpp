/*
 * Builds a modal box with an icon on the left, the product name and revision beside it, and an OK
 * button further right. The constructor works from left to right and the order counts: the label
 * has to be measured before the button can be placed, and the button gives the window its fixed
 * size.
 */
#include "unit48/frmAbout.h"

#include "platform/QtText.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/IconView.h"
#include "unit48/Common.h"
#include "unit48/FormAdjust.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <string>

namespace xu48 {

namespace {

// Twips.
constexpr int kMargin = 240;
constexpr int kIconSize = 480;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 360;   // from the text to the button
constexpr int kOuterMargin = 480; // right of and below the button

} // namespace

void frmAbout::Open(QWidget* mainWindow)
{
    frmAbout box(mainWindow);
    platform::Dialogs().Run(box);
}

frmAbout::frmAbout(QWidget* mainWindow) : QDialog(mainWindow)
{
    setWindowTitle(QStringLiteral("About") + QString::fromLatin1(xu48::kProductName));
    setFont(QFont(QStringLiteral("Arial"), 8));

    // Without a main window the application's icon is used; if the chosen one is null, a standard
    // style icon keeps the picture from being blank.
    QIcon icon = mainWindow != nullptr ? mainWindow->window()->windowIcon() : QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    imgAboutIcon_ = new platform::IconView(icon, this);
    imgAboutIcon_->setGeometry(Px(kMargin), Px(kMargin), Px(kIconSize), Px(kIconSize));

    // The label sizes itself to its text, whose last line is empty.
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    std::string text = xu48::kProductName;
    text += std::string(" Rev. ") + kVersion + "\r\n";
    label_->setText(platform::ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    label_->move(Px(2 * kMargin + kIconSize), Px(kMargin));
    label_->adjustSize();

    cmdAboutOK_ = new QPushButton(QStringLiteral("OK"), this);
    // QRect::right() is left + width - 1, hence the + 1: a label at 64 that is 100 wide has
    // right() 163, and the gap starts at 164.
    cmdAboutOK_->setGeometry(label_->geometry().right() + 1 + Px(kButtonGap), label_->y(), Px(kButtonWidth),
                             Px(kButtonHeight));
    cmdAboutOK_->setDefault(true);
    connect(cmdAboutOK_, &QPushButton::clicked, this, &QDialog::accept);

    // The inner size: the frame comes on top of it.
    setFixedSize(cmdAboutOK_->geometry().right() + 1 + Px(kOuterMargin),
                 cmdAboutOK_->geometry().bottom() + 1 + Px(kOuterMargin));
    xu48::FormAdjust(*this, mainWindow);
}

} // namespace xu48
