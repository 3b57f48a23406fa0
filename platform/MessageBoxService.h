#pragma once
#include <string>

class QWidget;

namespace platform {

// Message-box flags and answers in the platform's numbering, which the stored texts and
// callers of all four programs use.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_BUTTONMASK = 0x0F,

    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,

    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum MessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Shows a modal message box and returns the answer (an ID... value). Every box of the
// suite goes through this service, so that tests can script the answers.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // The box belongs to `owner` (not owned): it is placed over that window and keeps it from
    // input while it is up. A null owner gives the window active at that moment, or none.
    virtual MessageBoxAnswer Show(const std::string& text, const std::string& caption, unsigned flags,
                                  QWidget* owner) = 0;
    // Over the active window. A box that may come up while no window of the program is active
    // (after a modal window of its own has just closed) names its owner instead.
    MessageBoxAnswer Show(const std::string& text, const std::string& caption, unsigned flags)
    {
        return Show(text, caption, flags, nullptr);
    }
};

// The answer a box gives when it is closed without choosing (Escape or the close button).
MessageBoxAnswer CancelAnswer(unsigned flags);

// The service in use by the process. SetMessageBoxService(nullptr) returns to the default
// service, which a program sets to the Qt boxes (platform::InstallWidgetServices) and a test main
// to scripted ones; SetDefaultMessageBoxService(nullptr) returns to the built-in default, which
// writes each box to stderr and answers it as if it were closed (CancelAnswer). A service set
// must outlive its use.
MessageBoxService& MessageBoxes();
void SetMessageBoxService(MessageBoxService* service);
void SetDefaultMessageBoxService(MessageBoxService* service);

} // namespace platform
