#include "unit48/FormAdjust.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace xu48 {

QPoint FormAdjustPlace(const QRect& mainFrame, const QSize& dialog, const QRect& screen)
{
    int left = mainFrame.left() + (mainFrame.width() - dialog.width()) / 2;
    if (left + dialog.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - dialog.width();
    left = std::max(left, screen.left());
    int top = mainFrame.top() + (mainFrame.height() - dialog.height()) / 2;
    if (top + dialog.height() > screen.top() + screen.height())
        top = screen.top() + screen.height() - dialog.height();
    top = std::max(top, screen.top());
    return {left, top};
}

void FormAdjust(QWidget& dialog, const QWidget* mainWindow)
{
    const QScreen* screen = mainWindow != nullptr && mainWindow->screen() != nullptr ? mainWindow->screen()
                                                                                     : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect screenRect = screen->geometry();
    const QRect mainFrame = mainWindow != nullptr ? mainWindow->frameGeometry() : screenRect;
    // A window's position is its frame's; before the first show the frame is the window.
    dialog.move(FormAdjustPlace(mainFrame, dialog.frameGeometry().size(), screenRect));
}

} // namespace xu48
