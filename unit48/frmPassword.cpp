/*
 * Edits a five-digit code on a private copy and hands it back only on OK. Open copies the caller's
 * digits into Pass_Work, shows them and runs the dialog modally. While it runs, the event filter
 * on the text field decides when typed text is taken, and TakeTyped either moves it into Pass_Work
 * or puts the last accepted code back on screen. The caller's array is held by reference and
 * written in one place, the OK handler.
 */
#include "unit48/frmPassword.h"

#include "platform/QtText.h"
#include "platform/widgets/DialogRunner.h"
#include "unit48/FieldEvent.h"
#include "unit48/FormAdjust.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace xu48 {

namespace {

// Twips.
constexpr int kMargin = 240;
constexpr int kFieldWidth = 1455;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
// 240 + 1455 + 240 puts both buttons at 1935 twips, one margin right of the field.
constexpr int kButtonLeft = kMargin + kFieldWidth + kMargin;
constexpr int kCancelTop = kMargin + kButtonHeight + 120;

} // namespace

bool frmPassword::Open(QWidget* mainWindow, AccessDigits& passDigits)
{
    frmPassword dialog(mainWindow, passDigits);
    // Copy must come before display, because Password_Disp reads Pass_Work, which is all zeros
    // until then.
    dialog.Password_Copy();
    dialog.Password_Disp();
    return platform::Dialogs().Run(dialog) == QDialog::Accepted;
}

frmPassword::frmPassword(QWidget* mainWindow, AccessDigits& passDigits)
    : QDialog(mainWindow), mainWindow_(mainWindow), passDigits_(passDigits)
{
    setWindowTitle(QStringLiteral("Five Digit Access Code"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    txtPassWord_ = new QLineEdit(this);
    txtPassWord_->setGeometry(Px(kMargin), Px(kMargin), Px(kFieldWidth), txtPassWord_->sizeHint().height());
    txtPassWord_->installEventFilter(this);
    cmdPass_OK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdPass_OK_->setGeometry(Px(kButtonLeft), Px(kMargin), Px(kButtonWidth), Px(kButtonHeight));
    cmdPass_Cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdPass_Cancel_->setGeometry(Px(kButtonLeft), Px(kCancelTop), Px(kButtonWidth), Px(kButtonHeight));
    connect(cmdPass_OK_, &QPushButton::clicked, this, [this] { cmdPass_OK_Click(); });
    connect(cmdPass_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(Px(kButtonLeft + kButtonWidth + kMargin), Px(kCancelTop + kButtonHeight + kMargin));

    FormAdjust();
}

void frmPassword::Password_Copy()
{
    Pass_Work = passDigits_;
}

void frmPassword::Password_Disp()
{
    QString text;
    for (const std::uint8_t digit : Pass_Work)
        text += QString::number(digit);
    // setText would emit textChanged; the blocker holds the field's signals back until this method
    // returns.
    const QSignalBlocker block(txtPassWord_);
    txtPassWord_->setText(text);
}

void frmPassword::FormAdjust()
{
    xu48::FormAdjust(*this, mainWindow_);
}

bool frmPassword::eventFilter(QObject* watched, QEvent* event)
{
    const xu48::FieldAction action = xu48::FieldEvent(watched, event);
    if (action.commit)
        TakeTyped();
    return action.consume || QDialog::eventFilter(watched, event);
}

void frmPassword::TakeTyped()
{
    const std::string text = platform::FromQString(txtPassWord_->text());
    const std::string digits = clsRig_Master::Digit_Calc(text);
    // Both lengths must be five: "123456" is refused by its own length, whatever Digit_Calc
    // returns. A refused text leaves Pass_Work as it was.
    if (text.size() == Pass_Work.size() && digits.size() == Pass_Work.size()) {
        for (std::size_t i = 0; i < Pass_Work.size(); ++i)
            Pass_Work[i] = static_cast<std::uint8_t>(digits[i] - '0');
    }
    Password_Disp();
}

void frmPassword::cmdPass_OK_Click()
{
    // Takes text the field has not committed yet. If it is refused, the last accepted code is
    // stored and the dialog still closes.
    TakeTyped();
    passDigits_ = Pass_Work;
    accept();
}

} // namespace xu48
