#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace platform {
class IconView;
}

namespace xu48 {

// The About box: the program's icon, its name and revision, and OK. It sizes itself around
// its text.
class frmAbout final : public QDialog {
public:
    static constexpr const char* kVersion = "2.0";

    // Shows the box modally over mainWindow (may be null).
    static void Open(QWidget* mainWindow);

    explicit frmAbout(QWidget* mainWindow);

    platform::IconView* imgAboutIcon() const { return imgAboutIcon_; }
    QLabel* lblAbout() const { return label_; }
    QPushButton* cmdAboutOK() const { return cmdAboutOK_; }

private:
    platform::IconView* imgAboutIcon_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* cmdAboutOK_ = nullptr;
};

} // namespace xu48
