#pragma once
#include "platform/Timer.h"

#include <functional>
#include <memory>

namespace klonra {

class cmcTask;

// Callback of a periodic task: (data word, the task).
using cmcTaskCallback = std::function<void(void* data, cmcTask* task)>;

// A periodic task on the GUI thread's timer. A tick that arrives while the callback still
// runs (the callback pumps messages, for instance through a modal box) is skipped, not queued.
// The task may be destroyed from inside its own callback.
class cmcTask {
public:
    cmcTask();
    ~cmcTask();
    cmcTask(const cmcTask&) = delete;
    cmcTask& operator=(const cmcTask&) = delete;

    void SetCallback(cmcTaskCallback fn, void* data);

    // Remembers ms; ms < 0 disables the timer, otherwise it runs every max(ms, 1) ms.
    // Returns the stopped flag: 1 exactly when the timer is now disabled.
    int SetInterval(int ms);

    // Clears callback and data word, then SetInterval(-1).
    void Stop();

    int Interval() const { return interval_; }
    bool IsStopped() const { return stopped_ != 0; }
    bool IsBusy() const { return busy_; }

private:
    void OnTimer();

    std::unique_ptr<platform::Timer> timer_;
    cmcTaskCallback callback_;
    void* data_ = nullptr;
    int interval_ = -1;
    bool busy_ = false;
    int stopped_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace klonra
