#pragma once
#include "unit48/clsRig_Master.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace xu48 {

// The dialog in which the user sets the five-digit access code that the program presents to
// the unit before every read and write (the master's Pass_Digits). It works on a copy and
// changes the code only on OK.
class frmPassword final : public QDialog {
public:
    using AccessDigits = clsRig_Master::AccessDigits;

    // Shows passDigits over mainWindow (may be null) and runs the dialog modally. OK stores the
    // code shown into passDigits and returns true; Cancel and the close box leave it alone.
    static bool Open(QWidget* mainWindow, AccessDigits& passDigits);

    // Loads the dialog, placed over mainWindow, showing passDigits; passDigits must outlive it.
    frmPassword(QWidget* mainWindow, AccessDigits& passDigits);

    // Pass_Work := Pass_Digits.
    void Password_Copy();
    // The five digits of Pass_Work as one text.
    void Password_Disp();
    void FormAdjust();

    QLineEdit* txtPassWord() const { return txtPassWord_; }
    QPushButton* cmdPass_OK() const { return cmdPass_OK_; }
    QPushButton* cmdPass_Cancel() const { return cmdPass_Cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes a text of exactly five digits into Pass_Work; shows Pass_Work in any case, so any
    // other text goes back to the last code taken.
    void TakeTyped();
    void cmdPass_OK_Click();

    QWidget* mainWindow_;
    AccessDigits& passDigits_;
    AccessDigits Pass_Work{};
    QLineEdit* txtPassWord_ = nullptr;
    QPushButton* cmdPass_OK_ = nullptr;
    QPushButton* cmdPass_Cancel_ = nullptr;
};

} // namespace xu48
