#include "unit42/PlaceOver.h"

#include "unitlink/widgets/PlaceOverMain.h"

#include <QScreen>
#include <QWidget>

namespace xu42 {

void PlaceOver(QWidget& form, const QWidget* mainWindow)
{
    if (mainWindow == nullptr)
        return;
    const QScreen* screen = mainWindow->screen(); // the primary screen when it is on none
    if (screen == nullptr)
        return;
    form.move(unitlink::PlaceOverMain(mainWindow->frameGeometry(), form.size(), screen->geometry()));
}

} // namespace xu42
