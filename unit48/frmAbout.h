#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace xu48 {

// The About box: the program's icon, its name and revision, and OK. It sizes itself around
// its text.
class frmAbout final : public QDialog {
public:
    static constexpr const char* kVersion = "2.0";

    // Shows the box modally over mainWindow (may be null).
    static void Open(QWidget* mainWindow);

    explicit frmAbout(QWidget* mainWindow);

    QLabel* imgAboutIcon() const { return imgAboutIcon_; }
    QLabel* lblAbout() const { return label_; }
    QPushButton* cmdAboutOK() const { return cmdAboutOK_; }

private:
    QLabel* imgAboutIcon_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* cmdAboutOK_ = nullptr;
};

} // namespace xu48
