/*
 * Draws an icon of the list into a cell of the list's fixed size, with x and y as its top left
 * corner.
 */
#include "platform/widgets/QtImageList.h"

#include <QPainter>

namespace platform {

QtImageList::QtImageList(QList<QIcon> icons, int width, int height)
    : icons_(std::move(icons)), width_(width), height_(height)
{
}

void QtImageList::Draw(PaintCanvas& canvas, int index, int x, int y) const
{
    // An index such as -1 draws nothing, and neither does a canvas without a QPainter.
    if (index < 0 || index >= Count() || canvas.Painter() == nullptr)
        return;
    icons_[index].paint(canvas.Painter(), QRect(x, y, width_, height_));
}

} // namespace platform
