/*
 * A fixed-size dialog laid out once, in the constructor, from the measured size of its message. A
 * click on the button calls OnCancel, Escape is turned into such a click, and a close request is
 * ignored, so cancelling alone never takes the window away. OnCancel is looked up at each click
 * and may therefore be set after construction or left empty.
 */
#include "editor/app/cuiPrintProgress.h"

#include "platform/QtText.h"
#include "platform/widgets/QtControl.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace klonra {

cuiPrintProgress::cuiPrintProgress(QWidget* owner, const std::string& caption, const std::string& message,
                                   const std::string& buttonText)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(platform::ToQString(caption));
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setText(platform::ToQString(message));
    // No layout sizes the label, so it must take its text's size before the measurements below.
    label_->adjustSize();
    button_ = new QPushButton(platform::ToQString(buttonText), this);
    button_->setDefault(true);
    button_->setAutoDefault(true);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (OnCancel)
            OnCancel();
    });

    // A label of 200 by 16 and a button 24 high give a window of 400 by 120, the label at (100,
    // 32) and a button 240 wide at (80, 84).
    const int labelWidth = label_->width();
    const int labelHeight = label_->height();
    const int buttonWidth = static_cast<int>(labelWidth * 1.2);
    const int buttonHeight = button_->sizeHint().height();
    const int clientWidth = 2 * labelWidth;
    const int clientHeight = 3 * (labelHeight + buttonHeight);
    setFixedSize(clientWidth, clientHeight);
    label_->move((clientWidth - labelWidth) / 2, 2 * labelHeight);
    button_->setGeometry((clientWidth - buttonWidth) / 2, clientHeight - static_cast<int>(1.5 * buttonHeight),
                         buttonWidth, buttonHeight);
}

void cuiPrintProgress::CentreOverOwner()
{
    platform::CentreOverParent(this);
}

void cuiPrintProgress::reject()
{
    // Escape is the cancel button; the window stays until printing ends.
    button_->click();
}

void cuiPrintProgress::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace klonra
