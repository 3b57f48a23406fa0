/*
 * Registers the Qt objects as the program's defaults and collects the services in force.
 * InstallWidgetServices makes its four objects and passes them to the setters; InstalledServices
 * starts from the window-less set and adds the two services that live on the widgets side.
 */
#include "platform/widgets/WidgetServices.h"

#include "platform/Fatal.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/ServicesScope.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/DocumentViewer.h"
#include "platform/widgets/QtFatalBox.h"
#include "platform/widgets/QtFileDialogService.h"
#include "platform/widgets/QtMessageBoxService.h"
#include "platform/widgets/QtPrinterDialogService.h"

namespace platform {

void InstallWidgetServices()
{
    // Never destroyed: a fatal error or a box may come while static objects are torn down.
    static auto* const boxes = new QtMessageBoxService;
    static auto* const fatalBox = new QtFatalBox;
    static auto* const dialogs = new QtFileDialogService;
    static auto* const printers = new QtPrinterDialogService;
    // The statics are made on the first call only, so a repeated call registers the same objects
    // again.
    SetDefaultMessageBoxService(boxes);
    SetDefaultFileDialogService(dialogs);
    SetDefaultPrinterDialogService(printers);
    SetFatalBox(fatalBox);
}

Services InstalledServices()
{
    Services services = InstalledPlainServices();
    services.dialogs = &Dialogs();
    services.documentViewer = [](const std::string& path) { return OpenDocument(path); };
    return services;
}

} // namespace platform
