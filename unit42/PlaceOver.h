#pragma once

class QWidget;

// Centres a form over the main window and keeps it on the screen, horizontally first.
void PlaceOver(QWidget& form, const QWidget* mainWindow);
