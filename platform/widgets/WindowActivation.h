#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace platform {

// Tells a window that it lost the activation to another window of this program: the moment a
// form of the program is deactivated in favour of a sibling. Switching to another program is
// no such moment (the window is still the program's active one when the user comes back), and
// neither is a pop-up menu or a tool tip opening. Once the window has been active, every later
// activation of another of our windows calls back.
class WindowActivation final : public QObject {
public:
    WindowActivation(QWidget* window, std::function<void()> onDeactivated);
    ~WindowActivation() override;
    WindowActivation(const WindowActivation&) = delete;
    WindowActivation& operator=(const WindowActivation&) = delete;

    // Tests: reports that the window became the program's active one, as the window system
    // does (offscreen, activation does not always follow a show by itself).
    static void ReportActivated(QWidget* window);

private:
    void OnFocusWindow(QWindow* now);

    QPointer<QWidget> window_;
    std::function<void()> onDeactivated_;
    bool wasActive_ = false;
};

} // namespace platform
