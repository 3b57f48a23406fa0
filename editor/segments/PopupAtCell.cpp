#include "editor/segments/PopupAtCell.h"

#include "core/cmcCellCapsule.h"
#include "editor/sheets/PopupPlacement.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect PopupAtCell(const cmcCellCapsule& capsule, int width, int height)
{
    const QScreen* screen = capsule.grid != nullptr ? capsule.grid->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const PopupRect area{available.x(), available.y(), available.width(), available.height()};
    PopupRect cell{area.left, area.top, 0, 0};
    if (capsule.grid != nullptr && capsule.rect != nullptr) {
        QWidget* surface = capsule.grid;
        if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(capsule.grid))
            surface = scrollArea->viewport();
        const QPoint topLeft = surface->mapToGlobal(capsule.rect->topLeft());
        cell = {topLeft.x(), topLeft.y(), capsule.rect->width(), capsule.rect->height()};
    }
    const PopupRect placed = PlacePopup(cell, width, height, area);
    return {placed.left, placed.top, placed.width, placed.height};
}
