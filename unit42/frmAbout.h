#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace xu42 {

// The About box: the product name and its revision.
class frmAbout final : public QDialog {
public:
    explicit frmAbout(QWidget* mainWindow);

    QLabel* Text() const { return text_; }
    QPushButton* cmdAbout_Ok() const { return ok_; }

private:
    QLabel* text_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace xu42
