/*
 * Converts QWidget and QScreen geometry to Rect for the Control interface, and centres a window
 * over its parent with the same calls.
 */
#include "platform/widgets/QtControl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {
namespace {

Rect FromQRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

Rect QtControl::Bounds() const
{
    // move() places a window by its frame, so the frame is measured here too; geometry() would
    // leave out the title bar and borders.
    return FromQRect(widget_->isWindow() ? widget_->frameGeometry() : widget_->geometry());
}

void QtControl::Move(int left, int top)
{
    widget_->move(left, top);
}

Rect QtControl::WorkArea() const
{
    QScreen* screen = widget_->screen();
    if (screen == nullptr)
        return DesktopWorkArea();
    return FromQRect(screen->availableGeometry());
}

Rect DesktopWorkArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? FromQRect(screen->availableGeometry()) : Rect{0, 0, 0, 0};
}

void CentreOverParent(QWidget* window)
{
    QWidget* owner = window->parentWidget();
    if (owner == nullptr)
        return;
    QtControl self(window);
    const Rect over = QtControl(owner).Bounds();
    const Rect own = self.Bounds();
    // An owner at left 100 with width 400 puts a window of width 200 at 100 + (400 - 200) / 2 =
    // 200. A window larger than its owner gets a negative offset and juts out evenly.
    self.Move(over.left + (over.width - own.width) / 2, over.top + (over.height - own.height) / 2);
}

} // namespace platform
