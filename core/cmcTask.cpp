/*
 * Runs a callback on a timer, one call at a time; a shared flag outlives the object, so a tick can
 * tell whether its callback destroyed it.
 */
#include "core/cmcTask.h"

#include <algorithm>

namespace klonra {

cmcTask::cmcTask() : timer_(platform::Timers().Create())
{
    timer_->SetHandler([this] { OnTimer(); });
}

cmcTask::~cmcTask()
{
    *alive_ = false;
    timer_->Stop();
}

void cmcTask::SetCallback(cmcTaskCallback fn, void* data)
{
    callback_ = std::move(fn);
    data_ = data;
}

int cmcTask::SetInterval(int ms)
{
    interval_ = ms;
    if (ms < 0) {
        timer_->Stop();
        stopped_ = 1;
    } else {
        timer_->Start(std::max(ms, 1));
        stopped_ = 0;
    }
    return stopped_;
}

void cmcTask::Stop()
{
    callback_ = nullptr;
    data_ = nullptr;
    SetInterval(-1);
}

void cmcTask::OnTimer()
{
    if (busy_ || !callback_)
        return;
    busy_ = true;
    // This copy keeps the flag readable after the callback destroys the task; busy_ is gone then
    // and must not be written.
    const std::shared_ptr<bool> alive = alive_;
    const cmcTaskCallback callback = callback_; // the callback may replace itself
    callback(data_, this);
    if (*alive)
        busy_ = false;
}

} // namespace klonra
