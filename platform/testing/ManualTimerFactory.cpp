/*
 * Timers driven by the test instead of an event loop. Each timer owns a shared State that the
 * factory watches through a weak pointer: starting and stopping set a flag there, FireAll runs the
 * handlers of active timers, and destroying a timer lets its entry expire. The interval is stored
 * but plays no part in firing.
 */
#include "platform/testing/ManualTimerFactory.h"

#include <algorithm>
#include <functional>

namespace platform {

struct ManualTimerFactory::State {
    std::function<void()> handler;
    bool active = false;
    int interval = 0;
};

namespace {

class ManualTimer final : public Timer {
public:
    explicit ManualTimer(std::shared_ptr<ManualTimerFactory::State> state) : state_(std::move(state)) {}
    void SetHandler(std::function<void()> handler) override { state_->handler = std::move(handler); }
    void Start(int intervalMs) override
    {
        state_->interval = std::max(intervalMs, 1);
        state_->active = true;
    }
    void Stop() override { state_->active = false; }
    bool IsActive() const override { return state_->active; }
    int Interval() const override { return state_->interval; }

private:
    std::shared_ptr<ManualTimerFactory::State> state_;
};

} // namespace

std::unique_ptr<Timer> ManualTimerFactory::Create()
{
    auto state = std::make_shared<State>();
    timers_.push_back(state);
    return std::make_unique<ManualTimer>(std::move(state));
}

void ManualTimerFactory::FireAll()
{
    const std::size_t count = timers_.size(); // timers made during this round wait for the next
    // By index, since a handler may create a timer and make timers_ reallocate, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        // Hold the state while its handler runs: the handler may destroy the timer.
        std::shared_ptr<State> state = timers_[i].lock();
        // Checked at each timer's turn: one stopped by an earlier handler is skipped, one started
        // by it fires in this round.
        if (state && state->active && state->handler) {
            // A copy, because the handler may replace itself through SetHandler while it runs.
            const std::function<void()> handler = state->handler;
            handler();
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t.expired(); }),
                  timers_.end());
}

int ManualTimerFactory::ActiveCount() const
{
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) {
        const auto state = t.lock();
        return state && state->active;
    }));
}

} // namespace platform
