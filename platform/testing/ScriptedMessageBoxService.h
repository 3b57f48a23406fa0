#pragma once
#include "platform/MessageBoxService.h"

#include <deque>
#include <string>
#include <vector>

namespace platform {

// One box as it was shown: 8-bit texts of the system code page, and the window it was shown
// over (null: the active one).
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned flags = 0;
    const QWidget* owner = nullptr;

    unsigned Buttons() const { return flags & MB_BUTTONMASK; }
    unsigned Icon() const { return flags & MB_ICONMASK; }
};

// Boxes for tests: records each box and answers from a queue. A box that asks a question
// for which no answer was queued is recorded as unscripted and answered with its cancel
// answer; an OK box needs no answer. Verify() tells what a test left wrong.
class ScriptedMessageBoxService final : public MessageBoxService {
public:
    using MessageBoxService::Show;
    MessageBoxAnswer Show(const std::string& text, const std::string& caption, unsigned flags, QWidget* owner) override;

    void QueueAnswer(MessageBoxAnswer answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRecord>& Shown() const { return shown_; }
    void ClearShown() { shown_.clear(); }

    // Empty when every queued answer was used and no question went unscripted; else a
    // description of what is wrong.
    std::string Verify() const;

private:
    std::deque<MessageBoxAnswer> answers_;
    std::vector<MessageBoxRecord> shown_;
    std::vector<std::string> unscripted_;
};

} // namespace platform
