#include "unit42/PlaceOver.h"

#include "unit42/UnitSettings.h"

#include <QScreen>
#include <QWidget>

void PlaceOver(QWidget& form, const QWidget* mainWindow)
{
    if (mainWindow == nullptr)
        return;
    const QRect main = mainWindow->frameGeometry();
    int left = main.left() + (main.width() - form.width()) / 2;
    int top = main.top() + (main.height() - form.height()) / 2;
    if (const QScreen* screen = mainWindow->screen()) {
        left = KeepOnScreen(left, form.width(), screen->geometry().width());
        top = KeepOnScreen(top, form.height(), screen->geometry().height());
    }
    form.move(left, top);
}
