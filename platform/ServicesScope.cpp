/*
 * Installs a given set of services for the process while a scope object lives, and uninstalls them
 * when it ends. Services left null are not touched, so those already in force continue to serve.
 */
#include "platform/ServicesScope.h"

#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"

namespace platform {

// Leaves dialogs and documentViewer unset; a caller that needs them must fill them in.
Services InstalledPlainServices()
{
    Services services;
    services.clock = &CurrentClock();
    services.timers = &Timers();
    services.serialPorts = &SerialPorts();
    services.boxes = &MessageBoxes();
    services.fileDialogs = &FileDialogs();
    services.printerDialogs = &PrinterDialogs();
    return services;
}

ServicesScope::ServicesScope(Services services) : given_(std::move(services))
{
    if (given_.clock != nullptr)
        SetClock(given_.clock);
    if (given_.timers != nullptr)
        SetTimerFactory(given_.timers);
    if (given_.serialPorts != nullptr)
        SetSerialPortFactory(given_.serialPorts);
    if (given_.boxes != nullptr)
        SetMessageBoxService(given_.boxes);
    if (given_.fileDialogs != nullptr)
        SetFileDialogService(given_.fileDialogs);
    if (given_.printerDialogs != nullptr)
        SetPrinterDialogService(given_.printerDialogs);
    // Must follow the installs above, so that the set holds the given services and the current
    // ones for the rest.
    inForce_ = InstalledPlainServices();
    // These two are not installed process-wide here, so they come straight from the given set.
    inForce_.dialogs = given_.dialogs;
    inForce_.documentViewer = given_.documentViewer;
}

ServicesScope::~ServicesScope()
{
    // Passes null, not the service that was installed before this scope.
    if (given_.clock != nullptr)
        SetClock(nullptr);
    if (given_.timers != nullptr)
        SetTimerFactory(nullptr);
    if (given_.serialPorts != nullptr)
        SetSerialPortFactory(nullptr);
    if (given_.boxes != nullptr)
        SetMessageBoxService(nullptr);
    if (given_.fileDialogs != nullptr)
        SetFileDialogService(nullptr);
    if (given_.printerDialogs != nullptr)
        SetPrinterDialogService(nullptr);
}

} // namespace platform
