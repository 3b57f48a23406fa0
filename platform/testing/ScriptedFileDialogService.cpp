/*
 * Answers file dialogs from a queue, oldest answer first, and counts those that find it empty for
 * Verify to report.
 */
#include "platform/testing/ScriptedFileDialogService.h"

namespace platform {

std::optional<std::string> ScriptedFileDialogService::Show(const FileDialogRequest& request)
{
    shown_.push_back(request);
    // A queued nullopt is a scripted Cancel and is not counted here, though the caller gets the
    // same result.
    if (answers_.empty()) {
        ++unscripted_;
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

std::string ScriptedFileDialogService::Verify() const
{
    std::string problems;
    if (!answers_.empty())
        problems += std::to_string(answers_.size()) + " file dialog answer(s) left unused. ";
    if (unscripted_ > 0)
        problems += std::to_string(unscripted_) + " file dialog(s) shown without a scripted answer.";
    return problems;
}

} // namespace platform
