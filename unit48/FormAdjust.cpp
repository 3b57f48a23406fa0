/*
 * Works out where a dialog goes over the main window and moves it there, leaving the arithmetic to
 * PlaceOverMain.
 */
#include "unit48/FormAdjust.h"

#include "unitlink/widgets/PlaceOverMain.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace xu48 {

QPoint FormAdjustPlace(const QRect& mainFrame, const QSize& dialog, const QRect& screen)
{
    return unitlink::PlaceOverMain(mainFrame, dialog, screen);
}

void FormAdjust(QWidget& dialog, const QWidget* mainWindow)
{
    // A main window without a screen falls back to the primary screen; with no screen at all the
    // dialog stays where it is.
    const QScreen* screen = mainWindow != nullptr && mainWindow->screen() != nullptr ? mainWindow->screen()
                                                                                     : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect screenRect = screen->geometry();
    // Passing the screen itself as the main frame is what centres a dialog that has no main
    // window.
    const QRect mainFrame = mainWindow != nullptr ? mainWindow->frameGeometry() : screenRect;
    // A window's position is its frame's; before the first show the frame is the window.
    dialog.move(FormAdjustPlace(mainFrame, dialog.frameGeometry().size(), screenRect));
}

} // namespace xu48
