#pragma once
#include "platform/Services.h"

namespace platform {

// Puts the Qt Widgets services in place of the platform layer's window-less defaults: message
// boxes on QMessageBox (the default service of MessageBoxes()), file dialogs on QFileDialog,
// the printers on QPrintDialog and the fatal-error box. Each
// program calls it at start, once its QApplication exists. Tests do not: their boxes are
// scripted and fatal errors go to stderr.
void InstallWidgetServices();

// Every service in force: those without windows (InstalledPlainServices), the dialog runner and
// the desktop's document viewer, each the one a test installed or else the program's default
// (the Qt timers, boxes and dialogs once InstallWidgetServices ran).
Services InstalledServices();

} // namespace platform
