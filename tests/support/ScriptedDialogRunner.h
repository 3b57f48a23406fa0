#pragma once
#include "platform/widgets/DialogRunner.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <string>

namespace testsupport {

// Plays the user's part in modal dialogs: each dialog is handed to the next queued action,
// which may type into it and press its buttons, and returns the dialog's result. A dialog
// without a queued action is recorded as unscripted and rejected.
class ScriptedDialogRunner final : public platform::DialogRunner {
public:
    using Action = std::function<int(QDialog& dialog)>;

    int Run(QDialog& dialog) override
    {
        ++shown_;
        if (actions_.empty()) {
            ++unscripted_;
            return QDialog::Rejected;
        }
        Action action = std::move(actions_.front());
        actions_.pop_front();
        return action(dialog);
    }

    void Queue(Action action) { actions_.push_back(std::move(action)); }
    int Shown() const { return shown_; }
    // Empty when every queued action was used and no dialog went unscripted; else what is wrong.
    std::string Verify() const
    {
        std::string problems;
        if (!actions_.empty())
            problems += std::to_string(actions_.size()) + " dialog action(s) left unused. ";
        if (unscripted_ > 0)
            problems += std::to_string(unscripted_) + " dialog(s) shown without a scripted action.";
        return problems;
    }

private:
    std::deque<Action> actions_;
    int shown_ = 0;
    int unscripted_ = 0;
};

} // namespace testsupport
