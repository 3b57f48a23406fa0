#pragma once
#include <deque>
#include <string>
#include <vector>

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

// One box as it was shown: 8-bit texts of the system code page.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned flags = 0;

    unsigned Buttons() const { return flags & MB_BUTTONMASK; }
    unsigned Icon() const { return flags & MB_ICONMASK; }
};

// Shows a modal message box and returns the answer (an ID... value). Every box of the
// suite goes through this service, so that tests can script the answers.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(const std::string& text, const std::string& caption, unsigned flags) = 0;
};

// The real boxes, on QMessageBox. Closing a box without a button gives the answer of its
// cancel button (IDCANCEL, or IDNO for Yes/No, or IDOK for an OK box).
class QtMessageBoxService final : public MessageBoxService {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
};

// Boxes for tests: records each box and answers from a queue. A box that asks a question
// for which no answer was queued is recorded as unscripted and answered with its cancel
// answer; an OK box needs no answer. Verify() tells what a test left wrong.
class ScriptedMessageBoxService final : public MessageBoxService {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;

    void QueueAnswer(int answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRecord>& Shown() const { return shown_; }
    void ClearShown() { shown_.clear(); }

    // Empty when every queued answer was used and no question went unscripted; else a
    // description of what is wrong.
    std::string Verify() const;

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRecord> shown_;
    std::vector<std::string> unscripted_;
};

// The answer a box gives when it is closed without choosing (Escape or the close button).
int CancelAnswer(unsigned flags);

// The service in use by the process (the Qt one unless a test set another).
// SetMessageBoxService(nullptr) returns to the default service (the Qt one, unless a test main
// set another default); the service set must outlive its use.
MessageBoxService& MessageBoxes();
void SetMessageBoxService(MessageBoxService* service);
void SetDefaultMessageBoxService(MessageBoxService* service);

} // namespace platform
