/*
 * Centres one rectangle over another and clamps it to a third.
 */
#include "unitlink/widgets/PlaceOverMain.h"

#include <algorithm>

namespace unitlink {

QPoint PlaceOverMain(const QRect& mainFrame, const QSize& outer, const QRect& screen)
{
    int left = mainFrame.left() + (mainFrame.width() - outer.width()) / 2;
    int top = mainFrame.top() + (mainFrame.height() - outer.height()) / 2;
    // QRect::right() is the last pixel inside, hence + 1: on a 1024 wide screen starting at 0,
    // width 298 at left 800 moves to 726.
    if (left + outer.width() > screen.right() + 1)
        left = screen.right() + 1 - outer.width();
    left = std::max(left, screen.left());
    if (top + outer.height() > screen.bottom() + 1)
        top = screen.bottom() + 1 - outer.height();
    top = std::max(top, screen.top());
    return {left, top};
}

} // namespace unitlink
