/*
 * Calls back when a watched window loses the focus to another window of the program. Qt's
 * focusWindowChanged signal and ReportActivated both end in OnFocusWindow, where wasActive_
 * remembers whether there is an activation to lose. The shared list of live watches serves
 * ReportActivated alone.
 */
#include "platform/widgets/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<WindowActivation*>& Watches()
{
    static std::vector<WindowActivation*> watches;
    return watches;
}

} // namespace

WindowActivation::WindowActivation(QWidget* window, std::function<void()> onDeactivated)
    : window_(window), onDeactivated_(std::move(onDeactivated))
{
    // A window already active counts from the start, so the first switch away from it calls back.
    wasActive_ = window != nullptr && window->isActiveWindow();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { OnFocusWindow(now); });
    Watches().push_back(this);
}

WindowActivation::~WindowActivation()
{
    std::erase(Watches(), this);
}

void WindowActivation::ReportActivated(QWidget* window)
{
    QWindow* handle = window != nullptr ? window->window()->windowHandle() : nullptr;
    // A copy: a call back may end watches.
    const std::vector<WindowActivation*> watches = Watches();
    for (WindowActivation* watch : watches) {
        // Looked up in the live list before it is used: a watch ended by an earlier call back is
        // still in the copy, but its pointer dangles.
        if (std::ranges::find(Watches(), watch) != Watches().end())
            watch->OnFocusWindow(handle);
    }
}

void WindowActivation::OnFocusWindow(QWindow* now)
{
    // Another program took the focus: the window stays ours to come back to.
    if (now == nullptr || window_ == nullptr)
        return;
    if (now == window_->window()->windowHandle()) {
        wasActive_ = true;
        return;
    }
    // wasActive_ stays true behind a pop-up or tool tip, so going on from there to a sibling
    // window still calls back.
    if (now->type() == Qt::Popup || now->type() == Qt::ToolTip || !wasActive_)
        return;
    // Cleared before the call back, so a focus change made inside it does not call back a second
    // time.
    wasActive_ = false;
    if (onDeactivated_)
        onDeactivated_();
}

} // namespace platform
