/*
 * Puts the same guards in front of an Enter step's action and reaches the sequencer and the
 * procedure only through the hooks; it holds no progress itself, so a waiting step is simply run
 * again.
 */
#include "adjust/EnterStepRunner.h"

#include <utility>

namespace adj {

EnterStepRunner::EnterStepRunner(Hooks hooks) : hooks_(std::move(hooks)) {}

bool EnterStepRunner::Run(int read, const std::function<Answer()>& act) const
{
    if (hooks_.busy())
        return false;
    if (hooks_.outOfStep()) {
        hooks_.abandon();
        return false;
    }
    if (read != kNoRead) {
        // Asked again on each call until the value is in; act() runs only after that.
        if (!hooks_.read(read))
            return false;
        if (hooks_.failed())
            return true; // nothing is acted on; the cycle reports and resets
    }
    const Answer answer = act();
    switch (answer.kind) {
    case Answer::Kind::kAgain:
        return false;
    case Answer::Kind::kStop:
        return true;
    case Answer::Kind::kGoTo:
        hooks_.goTo(answer.next);
        return true;
    }
    return true;
}

} // namespace adj
