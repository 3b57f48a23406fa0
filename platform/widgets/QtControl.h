#pragma once
#include "platform/Control.h"

class QWidget;

namespace platform {

// A QWidget seen as a Control. Top-level widgets are placed by their frame; the work area is
// the available geometry of the screen the widget is on (the primary screen if none).
class QtControl final : public Control {
public:
    explicit QtControl(QWidget* widget) : widget_(widget) {}
    Rect Bounds() const override;
    void Move(int left, int top) override;
    Rect WorkArea() const override;

private:
    QWidget* widget_;
};

// The desktop work area of the primary screen (the whole screen less panels and docks).
Rect DesktopWorkArea();

// Puts a window's centre over its parent widget's centre (nothing without a parent); after
// show, when the frame is known.
void CentreOverParent(QWidget* window);

} // namespace platform
