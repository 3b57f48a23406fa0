/*
 * Edits the caller's access code as five digits. The form keeps a reference to the caller's
 * variable, fills its line edit from it and writes it back only in Ok, once the text has passed
 * PassWordHosei; Cancel or a failed check leaves it unchanged. That variable must therefore
 * outlive the form.
 */
#include "unit42/frmPassWord.h"

#include "unit42/PlaceOver.h"

#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace xu42 {

namespace {

constexpr int kTwipsPerPixel = 15;

} // namespace

frmPassWord::frmPassWord(QWidget* mainWindow, std::int32_t& accessCode) : QDialog(mainWindow), accessCode_(accessCode)
{
    setWindowTitle("Five Digit Access Code");
    setFixedSize(kWidthTwips / kTwipsPerPixel, kHeightTwips / kTwipsPerPixel);
    fiveDigit_ = new QLineEdit(this);
    fiveDigit_->setGeometry(24, 20, width() - 48, 26);
    fiveDigit_->setAlignment(Qt::AlignCenter);
    passSW_[0] = new QPushButton("OK", this);
    passSW_[1] = new QPushButton("Cancel", this);
    const int buttonWidth = (width() - 60) / 2;
    passSW_[0]->setGeometry(24, height() - 44, buttonWidth, 28);
    passSW_[1]->setGeometry(width() - 24 - buttonWidth, height() - 44, buttonWidth, 28);
    // Enter anywhere in the form is OK: the entry is checked, and taken when it is valid.
    passSW_[0]->setDefault(true);
    passSW_[0]->setAutoDefault(true);
    passSW_[1]->setAutoDefault(false);
    connect(passSW_[0], &QPushButton::clicked, this, [this] { Ok(); });
    connect(passSW_[1], &QPushButton::clicked, this, &QDialog::reject);
    PlaceOver(*this, mainWindow);
    PutPassWord();
}

void frmPassWord::PutPassWord()
{
    // Four zeros in front and a cut to the last five characters pad the code: 42 becomes "000042"
    // and shows as "00042", and 0 shows as "00000".
    const std::string text = "0000" + std::to_string(accessCode_);
    fiveDigit_->setText(QString::fromStdString(text.substr(text.size() - 5)));
    fiveDigit_->setSelection(5, -5); // all selected, the caret at the start
}

bool frmPassWord::PassWordHosei()
{
    const QString text = fiveDigit_->text();
    // The length test also refuses an empty box, which the loop alone would let through. The range
    // test then admits ASCII digits only, not those of other scripts.
    bool rejected = text.size() != 5;
    for (const QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            rejected = true;
    if (rejected)
        PutPassWord();
    return rejected;
}

void frmPassWord::Ok()
{
    if (PassWordHosei()) {
        fiveDigit_->setFocus();
        return;
    }
    accessCode_ = fiveDigit_->text().toInt();
    accept();
}

} // namespace xu42
