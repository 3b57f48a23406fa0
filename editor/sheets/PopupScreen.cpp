/*
 * Finds the two rectangles that placing a pop-up needs, both in screen coordinates: the usable
 * area of the widget's screen and the cell itself.
 */
#include "editor/sheets/PopupScreen.h"

#include "core/cmcCellCapsule.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

PopupRect WorkAreaNear(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {0, 0, 1024, 768};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

PopupRect CellOnScreen(const cmcCellCapsule& capsule)
{
    // Both pointers are needed to map the cell; if either is null the caller gets a default
    // rectangle, not a position.
    if (capsule.grid == nullptr || capsule.rect == nullptr)
        return {};
    QWidget* surface = capsule.grid;
    // Cell rectangles of a scroll area count from its viewport, so mapping from the outer widget
    // would shift them by the frame and headers.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(capsule.grid))
        surface = area->viewport();
    const QPoint topLeft = surface->mapToGlobal(capsule.rect->topLeft());
    return {topLeft.x(), topLeft.y(), capsule.rect->width(), capsule.rect->height()};
}
