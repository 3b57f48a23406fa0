/*
 * Replays queued answers to message boxes and records each box, with Verify reporting both
 * unanswered questions and unused answers.
 */
#include "platform/testing/ScriptedMessageBoxService.h"

namespace platform {

MessageBoxAnswer ScriptedMessageBoxService::Show(const std::string& text, const std::string& caption, unsigned flags,
                                                 QWidget* owner)
{
    shown_.push_back({text, caption, flags, owner});
    // The queue is tried whatever the buttons, so an OK box also uses up an answer if one is
    // waiting, and the next question gets the one after it.
    if (!answers_.empty()) {
        const MessageBoxAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if ((flags & MB_BUTTONMASK) != MB_OK)
        unscripted_.push_back(text);
    return CancelAnswer(flags);
}

std::string ScriptedMessageBoxService::Verify() const
{
    std::string problems;
    for (const std::string& text : unscripted_)
        problems += "unscripted question: \"" + text + "\"\n";
    if (!answers_.empty())
        problems += std::to_string(answers_.size()) + " queued answer(s) left unused\n";
    return problems;
}

} // namespace platform
