/*
 * Passes a widget's paint events and mouse presses to callbacks its owner may set; an unset
 * callback is skipped.
 */
#include "editor/segments/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace klonra {

void PaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void PaintBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint());
    event->accept();
}

} // namespace klonra
