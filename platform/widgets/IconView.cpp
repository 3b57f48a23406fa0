/*
 * Paints the icon afresh into the widget's current rectangle at each paint event; no pixmap is
 * kept.
 */
#include "platform/widgets/IconView.h"

#include <QPainter>

namespace platform {

IconView::IconView(const QIcon& icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    icon_.paint(&painter, rect());
}

} // namespace platform
