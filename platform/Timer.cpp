#include "platform/Timer.h"

#include "platform/ServiceSlot.h"

#include <QTimer>

#include <algorithm>

namespace platform {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer()
    {
        QObject::connect(timer_, &QTimer::timeout, [this] {
            // Run a copy: the handler may destroy this timer, and with it handler_.
            const std::function<void()> handler = handler_;
            if (handler)
                handler();
        });
    }
    ~QtTimer() override
    {
        // The handler may destroy us from inside QTimer's own signal: let Qt delete it later.
        timer_->stop();
        timer_->disconnect();
        timer_->deleteLater();
    }

    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void Start(int intervalMs) override
    {
        const int interval = std::max(intervalMs, 1);
        timer_->setTimerType(interval <= 10 ? Qt::PreciseTimer : Qt::CoarseTimer);
        timer_->start(interval);
    }
    void Stop() override { timer_->stop(); }
    bool IsActive() const override { return timer_->isActive(); }
    int Interval() const override { return timer_->interval(); }

private:
    QTimer* timer_ = new QTimer;
    std::function<void()> handler_;
};

QtTimerFactory g_qtFactory;
constinit ServiceSlot<TimerFactory> g_slot{g_qtFactory};

} // namespace

std::unique_ptr<Timer> QtTimerFactory::Create()
{
    return std::make_unique<QtTimer>();
}

TimerFactory& Timers()
{
    return g_slot.Get();
}

void SetTimerFactory(TimerFactory* factory)
{
    g_slot.Install(factory);
}

} // namespace platform
