#pragma once
#include "platform/Timer.h"

#include <memory>
#include <vector>

namespace platform {

// Timers that fire only when a test says so.
class ManualTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<Timer> Create() override;
    // Fires every active timer once, in the order they were created. Timers created or
    // destroyed by a handler during the round are handled safely.
    void FireAll();
    // Number of live timers that are active.
    int ActiveCount() const;

    struct State;

private:
    std::vector<std::weak_ptr<State>> timers_;
};

} // namespace platform
