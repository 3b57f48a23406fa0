#pragma once

class QWidget;

namespace xu42 {

// Centres a form over the main window and keeps it on the screen, horizontally first.
void PlaceOver(QWidget& form, const QWidget* mainWindow);

} // namespace xu42
