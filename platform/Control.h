#pragma once

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};

// A window or control as the placement routines see it: its bounds, in screen
// coordinates for top-level windows and parent coordinates otherwise, and the desktop work
// area that it must stay inside.
class Control {
public:
    virtual ~Control() = default;
    virtual Rect Bounds() const = 0;
    virtual void Move(int left, int top) = 0;
    virtual Rect WorkArea() const = 0;
};

} // namespace platform
