#pragma once
#include "adjust/EnterSubOperation.h"

#include <cstdint>
#include <functional>

namespace adj {

// Runs one step of an Enter procedure in the shape all their steps share: nothing while the
// sequencer still exchanges; the procedure abandoned once the radio's answers went out of step
// since it began (its readings may be other readings' answers); then the step's A/D reading, if
// it has one, until it is in (an unusable reading ends the step where it is: the cycle reports
// it and resets); then the step's action, whose answer moves the procedure on, keeps it where
// it is, or asks to run again.
class EnterStepRunner {
public:
    static constexpr int kNoRead = -1;

    // What a step's action answers.
    struct Answer {
        enum class Kind : std::uint8_t { kAgain, kStop, kGoTo };
        Kind kind = Kind::kAgain;
        EnterSubOperation next = EnterSubOperation::kNone;

        // Not done yet: the same step runs on the next call.
        static constexpr Answer Again() { return {Kind::kAgain, EnterSubOperation::kNone}; }
        // Done, and the sub-operation stays (a reading the action asked for was unusable).
        static constexpr Answer Stop() { return {Kind::kStop, EnterSubOperation::kNone}; }
        // Done: on to the named sub-operation.
        static constexpr Answer GoTo(EnterSubOperation next) { return {Kind::kGoTo, next}; }
    };

    // What the runner asks of the adjust operations.
    struct Hooks {
        std::function<bool()> busy;                  // the sequencer still exchanges
        std::function<bool()> outOfStep;             // answers went out of step since the start
        std::function<void()> abandon;               // gives the procedure up
        std::function<bool(int)> read;               // A/D reading k: true once it is in
        std::function<bool()> failed;                // the reading was unusable
        std::function<void(EnterSubOperation)> goTo; // moves the procedure on
    };

    explicit EnterStepRunner(Hooks hooks);

    // Runs the step that reads A/D reading `read` (kNoRead: none) and then acts. True when the
    // step is over for this call, false when it waits and runs again (an abandoned procedure
    // too: it is undone on the calls that follow).
    bool Run(int read, const std::function<Answer()>& act) const;

private:
    Hooks hooks_;
};

} // namespace adj
