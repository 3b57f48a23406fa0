#pragma once
// Where the XU-48 programmer's dialogs stand, and their sizes in twips.
#include <QPoint>

class QRect;
class QSize;
class QWidget;

namespace xu48 {

// The forms are laid out in twips: 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

// The top left of a dialog's outer frame (all in pixels): centred over the main window's
// frame, then pulled onto the screen, the right and bottom edges first, then the left and top.
QPoint FormAdjustPlace(const QRect& mainFrame, const QSize& dialog, const QRect& screen);

// Moves the dialog there for mainWindow and the screen it stands on; without a main window
// the dialog is centred on the primary screen.
void FormAdjust(QWidget& dialog, const QWidget* mainWindow);

} // namespace xu48
