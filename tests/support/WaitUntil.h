#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QString>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <functional>

// How tests wait. A test never waits a fixed time for something to happen: it waits for the
// condition it needs (WaitUntil), or delivers what is already queued (FlushEvents). The limit
// of WaitUntil is generous, so a busy machine slows a test down but never fails it; a test
// that waits for a time-out of its own runs that on the manual clock instead.
namespace testsupport {

// Long enough for the slowest CI machine; a condition that never comes fails after this.
inline constexpr int kWaitLimitMs = 30000;

// Runs the event loop until the condition holds or the limit is up; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitLimitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside a running event loop, deleteLater() waits for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

// Delivers every event already posted, deletes what asked to be deleted, and repeats while
// that posts more (a handler that posts the next step). Timers are not waited for.
inline void FlushEvents()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Saves a picture of the widget as <name>.png when KLONRA_SCREENSHOTS names a folder, to look
// at what a test has built.
inline void Screenshot(QWidget* widget, const char* name)
{
    if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"); shots != nullptr && widget != nullptr)
        widget->grab().save(QString::fromLocal8Bit(shots) + "/" + name + ".png");
}

} // namespace testsupport
