/*
 * Captures the cell and work area in screen coordinates once, at construction, so that Place can
 * be called later without touching the capsule's pointers.
 */
#include "editor/sheets/PopupAtCell.h"

#include "core/cmcCellCapsule.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace klonra {

namespace {

PopupRect WorkAreaNear(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    // Without a screen a fixed area stands in, so placement still has bounds to work with.
    if (screen == nullptr)
        return {0, 0, 1024, 768};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

} // namespace

PopupAtCell::PopupAtCell(const cmcCellCapsule& capsule) : workArea_(WorkAreaNear(capsule.grid))
{
    if (capsule.grid == nullptr || capsule.rect == nullptr) {
        // A cell of no size makes the pop-up open 8 pixels in from the work area's left, at its
        // top.
        cell_ = {workArea_.left, workArea_.top, 0, 0};
        return;
    }
    // A scrolling grid's cells are placed on its viewport.
    QWidget* surface = capsule.grid;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(capsule.grid))
        surface = area->viewport();
    const QPoint topLeft = surface->mapToGlobal(capsule.rect->topLeft());
    cell_ = {topLeft.x(), topLeft.y(), capsule.rect->width(), capsule.rect->height()};
}

QRect PopupAtCell::Place(int width, int height) const
{
    // A cell at (100, 200) of height 20 puts a 304 by 210 window at (108, 220) when it fits there.
    const PopupRect placed = PlacePopup(cell_, width, height, workArea_);
    return {placed.left, placed.top, placed.width, placed.height};
}

} // namespace klonra
