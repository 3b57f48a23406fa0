#pragma once
#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class MessageBoxService;
}

namespace klonra {

class cmcGTex;
struct KlonraContext;

// The COM port dialog: the user types any port number (USB cable adapters appear above
// COM 4). OK stores a number of 1 to 256 in the ComPort setting; anything else is refused
// with a message and the dialog stays open.
class cuiComPortDialog final : public QDialog {
public:
    // Built in code from the text table, showing the current port number; a refused number is
    // told in a box of the service.
    cuiComPortDialog(QWidget* owner, cmcGTex& table, platform::MessageBoxService& boxes, int comPort);

    // Opens the dialog over the owner (modal, through the context's dialog runner); the
    // context's ComPort setting is changed only by OK with a good number.
    static void Open(QWidget* owner, const KlonraContext& context);

    // The port number of a typed text: blanks trimmed, decimal; a text that is not a number
    // counts as 0. None when it lies outside 1..256.
    static std::optional<int> PortOf(const std::string& text);

    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The number OK accepted.
    int Port() const { return port_; }

private:
    void OnOk();

    cmcGTex& table_;
    platform::MessageBoxService& boxes_;
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int port_ = 0;
};

} // namespace klonra
