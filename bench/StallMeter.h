#pragma once
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The gaps between firings of a 1 ms timer on the GUI thread, the longest since the last
// Take(): how long the thread stayed away from its event loop.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    qint64 Take()
    {
        const qint64 longest = longest_;
        longest_ = 0;
        last_ = clock_.elapsed();
        return longest;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};
