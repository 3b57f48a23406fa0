#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A periodic timer of the GUI thread. Its handler runs inside the event loop, nested event
// loops (modal boxes) included, as window timers do.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetHandler(std::function<void()> handler) = 0;
    // Starts or restarts with the interval in milliseconds (at least 1).
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int Interval() const = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> Create() = 0;
};

// Timers on QTimer: precise for intervals up to 10 ms, coarse above.
class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<Timer> Create() override;
};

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

// The factory of the process (the Qt one unless a test set another); SetTimerFactory(nullptr)
// returns to it. Timers keep working after the factory that made them is replaced.
TimerFactory& Timers();
void SetTimerFactory(TimerFactory* factory);

} // namespace platform
