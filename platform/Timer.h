#pragma once
#include <functional>
#include <memory>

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

// The factory of the process (the Qt one unless a test set another); SetTimerFactory(nullptr)
// returns to it. Timers keep working after the factory that made them is replaced.
TimerFactory& Timers();
void SetTimerFactory(TimerFactory* factory);

} // namespace platform
