#pragma once

namespace platform {

// Puts the Qt Widgets services in place of the platform layer's window-less defaults: message
// boxes on QMessageBox (the default service of MessageBoxes()), file dialogs on QFileDialog,
// the printers on QPrintDialog and the fatal-error box. Each
// program calls it at start, once its QApplication exists. Tests do not: their boxes are
// scripted and fatal errors go to stderr.
void InstallWidgetServices();

} // namespace platform
