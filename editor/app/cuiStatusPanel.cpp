/*
 * Hands each paint of the widget to the supplied function, with the whole widget as the rectangle.
 */
#include "editor/app/cuiStatusPanel.h"

#include <QPainter>

namespace klonra {

cuiStatusPanel::cuiStatusPanel(QWidget* parent, DrawFunction draw) : QWidget(parent), draw_(std::move(draw))
{
    // Qt no longer erases the background, so the function must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize cuiStatusPanel::sizeHint() const
{
    return {0, fontMetrics().height() + 4};
}

void cuiStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (draw_)
        draw_(this, painter, rect());
}

} // namespace klonra
