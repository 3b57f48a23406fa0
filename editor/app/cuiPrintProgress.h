#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace klonra {

// The small window shown while sheets print: a message and a cancel button, over the main
// form, with a caption but no window buttons. Escape and the button both cancel; only the
// printing code closes it.
class cuiPrintProgress final : public QDialog {
public:
    // caption, message and button text are the text table's 8-bit texts.
    cuiPrintProgress(QWidget* owner, const std::string& caption, const std::string& message,
                     const std::string& buttonText);

    // Called on a click of the button (or Escape).
    std::function<void()> OnCancel;

    QLabel* Label() const { return label_; }
    QPushButton* Button() const { return button_; }
    // Puts the window's centre over the owner's centre; after show, when the frame is known.
    void CentreOverOwner();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace klonra
